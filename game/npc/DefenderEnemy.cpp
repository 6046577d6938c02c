/*
 * Keeps the EnemyAI on the same object disabled from OnStart until a collider tagged Ball enters,
 * then enables it. Nothing here disables it on leaving.
 */
#include "game/npc/DefenderEnemy.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/npc/EnemyAI.h"

namespace Vantoro {

void DefenderEnemy::OnStart() {
    InitializeDefenderEnemy();
}

void DefenderEnemy::InitializeDefenderEnemy() {
    // Looked up before any trigger can use it; calling this method again puts the chase back to
    // sleep.
    _enemyAttackScript = GetComponent<EnemyAI>();
    if (_enemyAttackScript) _enemyAttackScript->SetEnabled(false);
    _defenderAnimator = GetComponent<engine::Animator>();
}

void DefenderEnemy::OnTriggerEnter(engine::Collider& other) {
    // Only the carried ball wakes him; a pass flying over does not.
    if (!other.sceneObject().CompareTag("Ball")) return;
    if (_enemyAttackScript) _enemyAttackScript->SetEnabled(true);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::DefenderEnemy) {
    type.Operation("InitializeDefenderEnemy", &Vantoro::DefenderEnemy::InitializeDefenderEnemy);
    type.Operation("JumpForBall", &Vantoro::DefenderEnemy::JumpForBall);
}
