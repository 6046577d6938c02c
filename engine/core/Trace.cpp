/*
 * Builds one ordered JSON event per call, stamped with the current context's frame and game time,
 * and hands it to the listener and then to the file. The file and listener are globals shared by
 * all contexts, so events from several contexts end up in the same place.
 */
#include "engine/core/Trace.h"

#include "engine/core/Time.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace engine {

namespace {
std::FILE* g_file = nullptr;
Trace::Listener g_listener = nullptr;
void* g_listenerUser = nullptr;
} // namespace

bool Trace::Open(const std::string& path) {
    // Closing first means a failed open leaves no file open, rather than carrying on in the
    // previous one.
    Close();
    g_file = std::fopen(path.c_str(), "wb");
    return g_file != nullptr;
}

void Trace::Close() {
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

bool Trace::IsOpen() {
    return g_file != nullptr;
}

void Trace::SetListener(Listener listener, void* user) {
    g_listener = listener;
    g_listenerUser = user;
}

void Trace::Emit(const std::string& type) {
    // A default-constructed JSON value is null, not an object, so the copy loop in the other
    // overload is skipped.
    Emit(type, nlohmann::ordered_json());
}

void Trace::Emit(const std::string& type, const nlohmann::ordered_json& fields) {
    // With nobody to receive the event, returns before building any JSON.
    if (!g_file && !g_listener) return;
    nlohmann::ordered_json event;
    event["frame"] = Time::frameCount();
    // Rounded to microseconds so the text stays short and identical between runs.
    event["time"] = static_cast<double>(static_cast<int64_t>(Time::timeAsDouble() * 1e6 + 0.5)) / 1e6;
    event["type"] = type;
    // A field named frame, time or type replaces the value set above, since the keys share one
    // object.
    if (fields.is_object())
        for (auto it = fields.begin(); it != fields.end(); ++it)
            event[it.key()] = it.value();
    if (g_listener) g_listener(event, g_listenerUser);
    if (g_file) {
        // Indent -1 keeps the event on one line, and the replace handler substitutes invalid UTF-8
        // where dump would otherwise throw.
        std::string line = event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        line.push_back('\n');
        std::fwrite(line.data(), 1, line.size(), g_file);
    }
}

} // namespace engine
