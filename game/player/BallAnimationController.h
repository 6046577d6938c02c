#pragma once

#include "engine/animation/Animator.h"
#include "engine/scene/Component.h"

namespace Vantoro {

/// Starts and stops the ball model's spin.
class BallAnimationController : public engine::Component {
public:
    engine::Animator* Animator();
    void StopAnimations();
    void ContinueAnimations();

private:
    engine::Ref<engine::Animator> _animator;
};

} // namespace Vantoro
