#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace engine {
/// Picks the back end for a run: the mixer when there is a device, else the null back end.
class AudioBackendFactory {
public:
    /// Headless runs never touch the device. When the device cannot be opened the null back end
    /// is returned and error says why, for the caller's log; the game then runs silently.
    static std::unique_ptr<AudioBackend> Create(bool headless, std::string& error);
    /// Starts opening the device on a thread of its own, for a window's run: it takes as long as the
    /// window to open (longer where there is no device), and the first frame need not wait for both.
    /// The next Create takes what it opened. Without threads (the browser) it does nothing.
    static void OpenDeviceInBackground();
    /// Waits for an opening still under way and closes what Create did not take.
    static void ForgetBackgroundOpen();
};
} // namespace engine
