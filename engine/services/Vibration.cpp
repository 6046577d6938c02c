/*
 * Records each vibration request in the trace, then passes it to the single installed platform
 * function, if there is one.
 */
#include "engine/services/Vibration.h"

#include "engine/core/Trace.h"

#include <nlohmann/json.hpp>

namespace engine {

namespace {
Vibration::Platform& P() {
    static Vibration::Platform p;
    return p;
}
} // namespace

void Vibration::Vibrate(int milliseconds) {
    Trace::Emit("vibrate", {{"length", milliseconds}});
    if (P()) P()(milliseconds);
}

void Vibration::SetPlatform(Platform platform) {
    P() = std::move(platform);
}

} // namespace engine
