#pragma once

#include <string_view>

namespace CommonUI {

/// The save store's log lines: ">>> " + message on the engine log, and only while LOGGING_ON is set
/// (the Force forms ignore the switch).
class Logger {
public:
    static constexpr std::string_view prefix = ">>> ";
    /// Off in every build; nothing in the game turns it on.
    static inline bool LOGGING_ON = false;

    static void Log(std::string_view s);
    static void LogForce(std::string_view s);
    static void LogError(std::string_view s);
    static void LogErrorForce(std::string_view s);
    /// prefix + className + "." + method + ": " + note + ": " + s, subject to the switch.
    static void Log(std::string_view s, std::string_view className, std::string_view method,
                    std::string_view note);
    static void LogError(std::string_view s, std::string_view ClassName, std::string_view method,
                         std::string_view note);
};

} // namespace CommonUI
