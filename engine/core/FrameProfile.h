#pragma once

#include <array>
#include <chrono>
#include <cstddef>

namespace engine {

/// Wall time of a frame's stages, summed while a profile is active (benchmarks only; nothing is
/// timed while `active` is null). Physics includes its contact report, also counted as Contacts.
struct FrameProfile {
    enum Stage : size_t {
        Input,
        Audio,
        Interface,
        Scenes,
        Physics,
        Contacts,
        Updates,
        Routines,
        Animation,
        Camera,
        EndOfFrame,
        Count
    };
    static constexpr std::array<const char*, Count> names{"input",     "audio",    "ui",          "scenes",
                                                          "physics",   "contacts", "updates",     "routines",
                                                          "animation", "camera",   "end_of_frame"};

    std::array<double, Count> seconds{};
    long frames = 0;
    /// Frames still to run before the counting starts (their times are dropped).
    long skipFrames = 0;

    /// The profile being filled, or null.
    static inline FrameProfile* active = nullptr;

    /// Adds the time from its making to its end to one stage of the active profile.
    class Scope {
    public:
        explicit Scope(Stage s) : _stage(s), _on(active != nullptr) {
            if (_on) _start = std::chrono::steady_clock::now();
        }
        ~Scope() {
            if (_on && active)
                active->seconds[_stage] +=
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Stage _stage;
        bool _on;
        std::chrono::steady_clock::time_point _start{};
    };
};

} // namespace engine
