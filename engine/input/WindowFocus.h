#pragma once

#include <cstdint>

namespace engine {

/// Whether the game's window has the player's attention: false while another window has the focus or
/// the window is minimised. Windowed runners report the changes; headless runs always have the focus.
class WindowFocus {
public:
    static bool IsFocused() { return _focused; }
    /// Counts every change, so a component that polls once a frame sees a lost-and-regained focus too.
    static uint64_t changes() { return _changes; }
    static void Set(bool focused) {
        if (focused == _focused) return;
        _focused = focused;
        ++_changes;
    }
    static void Reset() {
        _focused = true;
        _changes = 0;
    }

private:
    static inline bool _focused = true;
    static inline uint64_t _changes = 0;
};

} // namespace engine
