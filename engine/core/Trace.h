#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace engine {

/// Flight recorder: one JSON object per line with frame, game time and type, then the event's keys.
class Trace {
public:
    static bool Open(const std::string& path);
    static void Close();
    static bool IsOpen();
    /// Records an event; a no-op while no trace file is open (unless a test listener is set).
    static void Emit(const std::string& type);
    static void Emit(const std::string& type, const nlohmann::ordered_json& fields);
    /// Tests observe trace events without a file.
    using Listener = void (*)(const nlohmann::ordered_json& event, void* user);
    static void SetListener(Listener listener, void* user);
};

} // namespace engine
