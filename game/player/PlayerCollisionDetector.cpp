/*
 * Turns a touch with an enemy or obstacle into a lost run and a ragdoll. Setup gathers the limb
 * colliders below the footballer and makes them triggers. A matching trigger contact then raises
 * the hit event, whose own subscriber reports to the game manager, stops the animation, locks
 * movement and releases the limbs. One flag, cleared by the first hit, shuts the sensor for good.
 */
#include "game/player/PlayerCollisionDetector.h"

#include "engine/core/Time.h"
#include "engine/physics/ForceMode.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/match/GameManager.h"
#include "game/player/ActiveComponentsBelow.h"
#include "game/player/PlayerAnimationController.h"

namespace Vantoro {

namespace {
// Tags are read on the collider's own object, not its parents, so an untagged limb below a
// footballer tagged Player still joins the ragdoll.
bool KeepsItsRole(const engine::SceneObject& o) {
    return o.CompareTag("Scanner") || o.CompareTag("Player") || o.CompareTag("Ball") || o.CompareTag("NPC");
}
} // namespace

void PlayerCollisionDetector::OnCreate() {
    Init();
}

void PlayerCollisionDetector::Init() {
    // Setup runs again after a model change; removing first keeps a single subscription, so one
    // contact is handled once.
    OnPlayerHit.Remove(this, &PlayerCollisionDetector::Hit);
    OnPlayerHit.Add(this, &PlayerCollisionDetector::Hit);
    _ragdollColliders.clear();
    _rigidbody = GetComponent<engine::Rigidbody>();
    _animator = FirstActiveComponentBelow<engine::Animator>(sceneObject());
    GetRagdoll();
}

void PlayerCollisionDetector::GetRagdoll() {
    // The footballer's own collider, the ball and the sensors keep their role; the limbs ride along
    // as triggers until the ragdoll.
    for (engine::Collider* c : ActiveComponentsBelow<engine::Collider>(sceneObject())) {
        if (KeepsItsRole(c->sceneObject())) continue;
        c->isTrigger = true;
        _ragdollColliders.emplace_back(c);
    }
}

void PlayerCollisionDetector::OnTriggerEnter(engine::Collider& other) {
    if (!_triggerDetectionIsActive || !sceneObject().CompareTag("Player")) return;
    HitState state;
    if (other.sceneObject().CompareTag("Enemy"))
        state = HitState::Enemy;
    else if (other.sceneObject().CompareTag("Obstacle"))
        state = HitState::Obstacle;
    else
        return;
    OnPlayerHit.Invoke(state);
}

void PlayerCollisionDetector::Hit(HitState state) {
    // Cleared before anything else, so further contacts during the fall do not report a second
    // loss. A model change does not set it again.
    _triggerDetectionIsActive = false;
    if (!sceneObject().CompareTag("Player")) return;
    if (auto* gm = GameManager::Instance())
        gm->GameConditionHandler(state == HitState::Obstacle ? GameStates::PlayerHitObstacle
                                                             : GameStates::PlayerHitEnemy);
    OnObstacleOrEnemyHit();
}

void PlayerCollisionDetector::OnObstacleOrEnemyHit() {
    // With the animator still running, the clip would go on posing the limbs against the physics.
    if (_animator) _animator->SetEnabled(false);
    if (auto* gm = GameManager::Instance()) gm->LockPlayerMovement(true);
    ActivateRagdoll();
}

void PlayerCollisionDetector::ActivateRagdoll() {
    if (_rigidbody) _rigidbody->isKinematic = false;
    if (auto* animation = GetComponent<PlayerAnimationController>()) animation->StopAnimator();
    // With a frame time of 0.02 s the push is 2.4, given once to each limb body on both y and z.
    const float push = 120.0f * engine::Time::deltaTime();
    for (const auto& c : _ragdollColliders) {
        if (!c) continue;
        c->isTrigger = false;
        // The limbs ride on the animated bones as kinematic bodies; they have to fall free to be pushed.
        if (auto* body = c->GetComponent<engine::Rigidbody>()) {
            body->isKinematic = false;
            body->AddForce({0, push, push}, engine::ForceMode::Impulse);
        }
    }
}

void PlayerCollisionDetector::OnDestroy() {
    _ragdollColliders.clear();
    _rigidbody.Reset();
    OnPlayerHit.Remove(this, &PlayerCollisionDetector::Hit);
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::PlayerCollisionDetector::HitState);
ENGINE_REFLECT(Vantoro::PlayerCollisionDetector) {
    type.Operation("OnSkinModelChanged", &Vantoro::PlayerCollisionDetector::OnSkinModelChanged);
}
