#pragma once

#include "engine/scene/Component.h"

namespace TopDownShootBall {

/// Loses the run when the level's red line reaches it.
class LoseDetector : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
};

} // namespace TopDownShootBall
