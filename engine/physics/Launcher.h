#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/scene/Component.h"

namespace engine {

/// Gives its object's rigid body one push `delay` seconds after start (or when Launch is called):
/// optionally detached from its parent and made dynamic first, the way a carried ball is kicked.
class Launcher : public Component {
public:
    Vector3 force;
    ForceMode mode = ForceMode::VelocityChange;
    /// Push in the object's own axes instead of world axes.
    bool relative = false;
    /// Seconds of game time after start; below zero waits for a call of Launch.
    float delay = 0.0f;
    /// Become a root object and a dynamic body before the push.
    bool detach = false;

    void OnStart() override;
    void Launch();
};

} // namespace engine
