#pragma once

#include <functional>

namespace engine {

/// The device vibration service. On desktop a connected gamepad rumbles (the input module installs
/// that); every request goes to the trace.
class Vibration {
public:
    static void Vibrate(int milliseconds);
    /// The platform's way to vibrate; none means requests are only recorded.
    using Platform = std::function<void(int milliseconds)>;
    static void SetPlatform(Platform platform);
};

} // namespace engine
