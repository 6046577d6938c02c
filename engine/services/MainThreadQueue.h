#pragma once

#include <cstddef>
#include <functional>

namespace engine {

/// Work handed back to the main thread: service callbacks run at the start of a later frame (at
/// the frame's start, after input), never inside the call that queued them. Cleared when the world
/// is emptied. The one queue of the process: other threads post to it.
class MainThreadQueue {
public:
    /// Marks the queue in use, so the frame drains it (main thread; services call it before
    /// handing work to other threads).
    static void Attach();
    /// True once a service used the queue: from then on the frame drains it.
    static bool IsAttached();
    /// Runs `fn` at the next frame start. Safe from any thread once attached.
    static void Post(std::function<void()> fn);
    /// Runs `fn` at the first frame start at least `realSeconds` of unscaled time from now (never this
    /// frame). Main thread only.
    static void PostAfter(double realSeconds, std::function<void()> fn);
    /// Delivers what is due (run by the frame; tests of the queue call it directly).
    static void Drain();
    static std::size_t pending();
    static void Reset();
};

} // namespace engine
