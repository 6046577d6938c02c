#pragma once

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"

namespace Vantoro {

class EnemyAI;

/// A defender on the pitch: his chase only wakes once the carried ball comes into his volume.
class DefenderEnemy : public engine::Component {
public:
    void InitializeDefenderEnemy();
    void JumpForBall() {}

    EnemyAI* Chase() const { return _enemyAttackScript.Get(); }

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<engine::Animator> _defenderAnimator;
    engine::Ref<EnemyAI> _enemyAttackScript;
};

} // namespace Vantoro
