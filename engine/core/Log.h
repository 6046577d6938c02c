#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The engine log: terminal (colour marks turned into terminal colours on a terminal), trace, listeners.
class Log {
public:
    static void Write(LogLevel level, std::string_view message);
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    template <class... A> static void Infof(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Warningf(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A> static void Errorf(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    /// Terminal output on or off (tests and tools keep it quiet).
    static void SetEcho(bool on);
    /// Lines go to the listener too; returns an id for RemoveListener.
    using Listener = std::function<void(LogLevel, const std::string&)>;
    static int AddListener(Listener listener);
    static void RemoveListener(int id);
    /// Counts of lines written since start, per level.
    static int Count(LogLevel level);
    static void ResetCounts();

    /// "<color=lime>x</color>" with the marks replaced by ANSI colours (or removed when `ansi` is false).
    static std::string RenderColourMarks(std::string_view message, bool ansi);
};

} // namespace engine

/// A precondition of an operation: when `condition` does not hold, logs the message (a format
/// string and its arguments) at `level` (Error or Warning) and returns from the caller.
///   ENGINE_REQUIRE(clip, Warning, "{} on {}: no clip to play", TypeName(), sceneObject().name());
#define ENGINE_REQUIRE(condition, level, ...)                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::engine::Log::level##f(__VA_ARGS__);                                                            \
            return;                                                                                          \
        }                                                                                                    \
    } while (false)
/// The same for an operation that returns `result` when the precondition fails.
#define ENGINE_REQUIRE_OR(condition, result, level, ...)                                                     \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            ::engine::Log::level##f(__VA_ARGS__);                                                            \
            return result;                                                                                   \
        }                                                                                                    \
    } while (false)
