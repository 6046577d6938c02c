/*
 * Sends each message to the per-level counts, the trace, stderr when echo is on, and then the
 * registered listeners. The counts, echo flag and listener map are process-wide state with no
 * locking here. Colour marks are rendered only for a terminal; the trace and listeners get the
 * text with its marks.
 */
#include "engine/core/Log.h"

#include "engine/core/Color.h"
#include "engine/core/Trace.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <map>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {
bool g_echo = true;
// Indexed by the LogLevel value, so the size must match the enum.
int g_counts[3] = {0, 0, 0};
int g_nextListener = 1;
// Built on first call, so a listener can be added even during static initialisation.
std::map<int, Log::Listener>& Listeners() {
    static std::map<int, Log::Listener> l;
    return l;
}
const char* LevelName(LogLevel l) {
    switch (l) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    default:
        return "error";
    }
}
std::string AnsiFor(const Color& c) {
    // Adding 0.5 before the cast rounds to the nearest step: 0.5 * 255 + 0.5 gives 128.
    int r = static_cast<int>(c.r * 255.0f + 0.5f), g = static_cast<int>(c.g * 255.0f + 0.5f),
        b = static_cast<int>(c.b * 255.0f + 0.5f);
    return fmt::format("\x1b[38;2;{};{};{}m", r, g, b);
}
} // namespace

std::string Log::RenderColourMarks(std::string_view m, bool ansi) {
    std::string out;
    // Codes of the colours still open, innermost last. A closing mark pops one and emits the code
    // below it again, so in "<color=red>a<color=lime>b</color>c</color>" the c turns red again.
    // The stack is kept without ansi too, so that closing marks are recognised and dropped.
    std::vector<std::string> stack;
    size_t i = 0;
    while (i < m.size()) {
        if (m[i] == '<') {
            if (m.substr(i, 7) == "<color=") {
                size_t end = m.find('>', i);
                if (end != std::string_view::npos) {
                    std::string_view spec = m.substr(i + 7, end - i - 7);
                    auto c = spec.size() && spec[0] == '#' ? Color::FromHex(spec) : Color::FromName(spec);
                    if (c) {
                        std::string code = AnsiFor(*c);
                        stack.push_back(code);
                        if (ansi) out += code;
                        i = end + 1;
                        continue;
                    }
                }
            } else if (m.substr(i, 8) == "</color>" && !stack.empty()) {
                stack.pop_back();
                if (ansi) out += stack.empty() ? std::string("\x1b[0m") : stack.back();
                i += 8;
                continue;
            }
        }
        // Ordinary text lands here, and so does a mark with an unknown colour or no '>', which is
        // printed as written.
        out.push_back(m[i++]);
    }
    // Ends a colour left open, so it does not run into later terminal output.
    if (ansi && !stack.empty()) out += "\x1b[0m";
    return out;
}

void Log::Write(LogLevel level, std::string_view message) {
    ++g_counts[static_cast<int>(level)];
    std::string text(message);
    Trace::Emit("log", {{"level", LevelName(level)}, {"message", text}});
    if (g_echo) {
        static const bool tty = isatty(fileno(stderr)) != 0;
        const char* prefix =
            level == LogLevel::Error ? "error: " : (level == LogLevel::Warning ? "warning: " : "");
        std::string line = tty ? RenderColourMarks(text, true) : text;
        if (tty && level == LogLevel::Error) prefix = "\x1b[31merror:\x1b[0m ";
        if (tty && level == LogLevel::Warning) prefix = "\x1b[33mwarning:\x1b[0m ";
        std::fprintf(stderr, "%s%s\n", prefix, line.c_str());
    }
    if (!Listeners().empty()) {
        // Iterates over a copy because a listener may add or remove listeners while it runs. One
        // removed during this loop is still called for this message.
        auto copy = Listeners();
        for (auto& [id, l] : copy)
            l(level, text);
    }
}

void Log::SetEcho(bool on) {
    g_echo = on;
}
int Log::AddListener(Listener listener) {
    int id = g_nextListener++;
    Listeners()[id] = std::move(listener);
    return id;
}
void Log::RemoveListener(int id) {
    Listeners().erase(id);
}
int Log::Count(LogLevel level) {
    return g_counts[static_cast<int>(level)];
}
void Log::ResetCounts() {
    g_counts[0] = g_counts[1] = g_counts[2] = 0;
}

} // namespace engine
