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
};
} // namespace engine
