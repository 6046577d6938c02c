#pragma once

#include "engine/core/ContextSlot.h"
#include <functional>
#include <string>

namespace engine {

/// The game-services layer: started once for a named environment ("production"), it gives the
/// installation a lasting anonymous player id, kept in "game-services.json" of the persistent-data
/// folder. Initialisation does its file work on a thread of its own; the result reaches the main thread
/// at the start of a later frame.
class GameServices {
public:
    /// A fresh state of this module for a new context.
    static ModuleState NewState();
    class InitializationOptions {
    public:
        InitializationOptions& SetEnvironmentName(std::string name) {
            _environment = std::move(name);
            return *this;
        }
        const std::string& environmentName() const { return _environment; }

    private:
        std::string _environment = "production";
    };

    /// Why a request failed: a message and an error code.
    struct RequestFailure {
        int errorCode = 0;
        std::string message;
    };
    // Error codes.
    static constexpr int InvalidArgument = 1;    // the environment name is empty or malformed
    static constexpr int StorageUnavailable = 2; // the player record cannot be read or written
    static constexpr int Conflict = 3;           // already started for another environment

    enum class State { Uninitialized, Initializing, Initialized, Failed };

    /// null on success, the failure otherwise.
    using Completion = std::function<void(const RequestFailure* failure)>;

    /// Starts the services; `done` runs on the main thread at a later frame start. A second call for the
    /// same environment shares the first one's result; another environment fails with Conflict.
    /// Environment names are 1 to 64 lower-case letters, digits, '-' and '_'.
    static void InitializeAsync(const InitializationOptions& options, Completion done);
    static State state();
    /// Waits for a start in progress and forgets the session; its result is dropped.
    static void Reset();
    static const std::string& environment();
    /// The installation's player id once initialised (empty before).
    static const std::string& playerId();
};

} // namespace engine
