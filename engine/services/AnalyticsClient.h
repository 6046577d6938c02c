#pragma once

#include "engine/core/ContextSlot.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <string>

namespace engine {

/// Answers to the tracking-permission prompt.
enum class TrackingAuthorization { NotDetermined, Restricted, Denied, Authorized };

/// Game analytics kept in a local event log: one JSON object per line in "analytics.jsonl" of the
/// persistent-data folder,
///     {"event": "level_won", "params": {...}, "frame": 1234, "utc": "2024-05-01T12:00:00.123Z"}
/// A writer thread does the file work, so logging an event costs the frame a JSON dump and a short lock.
/// Events logged before Initialize wait in memory (up to a limit) and are written once it runs.
class AnalyticsClient {
public:
    /// A fresh state of this module for a new context.
    static ModuleState NewState();
    /// Opens the event log and records "session_start". Main thread.
    static void Initialize();
    static bool IsInitialized();
    /// True where the platform asks the user before tracking; desktop builds have no such prompt.
    static bool TrackingPermissionRequired();
    /// Asks for tracking permission; `listener` gets exactly one answer at the next frame start. Without a
    /// prompt tracking is allowed, so the answer is Authorized.
    static void RequestTrackingPermission(std::function<void(TrackingAuthorization)> listener);
    static TrackingAuthorization trackingAuthorization();
    /// Records an event. Names are 1 to 40 letters, digits and underscores, starting with a letter;
    /// parameters are a JSON object. A bad event is logged as an error and dropped.
    static void LogEvent(const std::string& name, const nlohmann::json& parameters);
    /// The same with no parameters.
    static void LogEvent(const std::string& name);
    /// Waits until every event logged so far is in the file (tests, shutdown).
    static void Flush();
    /// Closes the log and forgets what is pending (the context is going; the log is complete).
    static void Reset();
    /// The event log's path once initialised (empty before).
    static std::string filePath();
    static constexpr std::size_t MaxPendingEvents = 1000;
};

} // namespace engine
