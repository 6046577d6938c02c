#pragma once

#include "engine/core/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Scripted pointer, key and device events for headless runs, applied at the start of the frame they name.
class InputScript {
public:
    struct Event {
        int64_t frame = 0;
        std::shared_ptr<const nlohmann::json> data; // never null; shared by copies of the script
    };

    /// Scripts are hand-written or recorded touches: far below this; anything larger is refused unread.
    static constexpr size_t kMaxBytes = 16u * 1024u * 1024u;

    /// Reads a script; the error names the file and the event when it is malformed.
    static Result<InputScript> Load(const std::string& path);
    /// `source` names the script in errors.
    static Result<InputScript> Parse(const nlohmann::json& j, const std::string& source);
    /// Applies the events of `frame` to the input state.
    void Apply(int64_t frame) const;
    size_t size() const { return _events.size(); }
    int64_t lastFrame() const { return _events.empty() ? -1 : _events.back().frame; }
    /// The frame of each event, in order (a frame with several events appears as often).
    std::vector<int64_t> Frames() const {
        std::vector<int64_t> frames;
        frames.reserve(_events.size());
        for (const Event& e : _events)
            frames.push_back(e.frame);
        return frames;
    }

    /// Other devices (the gamepad) handle event kinds of their own: key -> handler.
    using Handler = std::function<void(const nlohmann::json& event)>;
    using Validator = std::function<bool(const nlohmann::json& event, std::string& error)>;
    static void RegisterKind(const std::string& key, Validator validate, Handler apply);

private:
    bool ParseInto(const nlohmann::json& j, const std::string& source, std::string& error);

    std::vector<Event> _events;
};

} // namespace engine
