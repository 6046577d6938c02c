/*
 * Puts the prefix, and for the longer forms the place of the call, in front of a message and
 * passes it to the engine log. The switch is tested before the string is built, so a silenced call
 * does no formatting here.
 */
#include "game/foundation/Logger.h"

#include "engine/core/Log.h"

#include <string>

namespace CommonUI {

namespace {
std::string Prefixed(std::string_view s) {
    std::string out(Logger::prefix);
    out += s;
    return out;
}
// The note goes before the message although it is the last parameter: "full", "Store", "Save",
// "disk" gives ">>> Store.Save: disk: full".
std::string Located(std::string_view s, std::string_view className, std::string_view method,
                    std::string_view note) {
    std::string out(Logger::prefix);
    out.append(className).append(".").append(method).append(": ").append(note).append(": ").append(s);
    return out;
}
} // namespace

void Logger::Log(std::string_view s) {
    if (LOGGING_ON) engine::Log::Info(Prefixed(s));
}

void Logger::LogForce(std::string_view s) {
    engine::Log::Info(Prefixed(s));
}

void Logger::LogError(std::string_view s) {
    // Errors obey the switch too; one that must appear regardless goes through LogErrorForce.
    if (LOGGING_ON) engine::Log::Error(Prefixed(s));
}

void Logger::LogErrorForce(std::string_view s) {
    engine::Log::Error(Prefixed(s));
}

void Logger::Log(std::string_view s, std::string_view className, std::string_view method,
                 std::string_view note) {
    if (LOGGING_ON) engine::Log::Info(Located(s, className, method, note));
}

void Logger::LogError(std::string_view s, std::string_view ClassName, std::string_view method,
                      std::string_view note) {
    if (LOGGING_ON) engine::Log::Error(Located(s, ClassName, method, note));
}

} // namespace CommonUI
