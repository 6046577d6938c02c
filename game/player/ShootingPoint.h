#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// A volume in front of the goal: the shot ball crossing it switches to the goal camera.
class ShootingPoint : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace Vantoro
