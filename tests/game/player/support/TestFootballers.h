/*
 * Builds scene objects in code and hands back plain structs of pointers to the parts that tests
 * drive or inspect. The structs own nothing: their pointers hold only while the scene objects
 * live. MakeFootballer gathers the children through Child and then the root's components while the
 * root is inactive, and activates it last, so that components wake with their siblings in place.
 * MakeBall works on an active object, so there the order of adding components is also the order in
 * which they join the scene.
 */
#pragma once

// Small code-built versions of the match pieces the footballer tests need: the match controller,
// the ball and footballers laid out as the footballer template lays them out, without the model.
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/match/GameManager.h"
#include "game/npc/NpcBallCatcher.h"
#include "game/player/Ball.h"
#include "game/player/BallCatcherTrigger.h"
#include "game/player/BallDetector.h"
#include "game/player/BallHolder.h"
#include "game/player/BallPhysics.h"
#include "game/player/PlayerAnimationController.h"
#include "game/player/PlayerCollisionDetector.h"
#include "game/player/PlayerMovement.h"
#include "game/player/PlayerStatesManager.h"
#include "support/MatchShell.h"

#include <functional>
#include <string>

namespace test_footballers {

using namespace engine;
using namespace Vantoro;

inline GameManager* MakeMatch() {
    return testing_support::MakeMatchController();
}

struct TestBall {
    Ball* ball = nullptr;
    BallPhysics* physics = nullptr;
    Rigidbody* body = nullptr;
};

// The body is kinematic and without gravity, so the ball stays where it is put until code moves
// it. Body and collider go on before Ball and BallPhysics, which therefore find them present.
inline TestBall MakeBall(Vector3 position) {
    auto* o = SceneObject::Create("Ball");
    o->SetTag("Ball");
    o->transform().SetPosition(position);
    TestBall b;
    b.body = o->AddComponent<Rigidbody>();
    b.body->isKinematic = true;
    b.body->useGravity = false;
    // Equal to the 0.11 height of the ball holder, so a ball centred there just touches the ground
    // at y = 0.
    o->AddComponent<SphereCollider>()->radius = 0.11f;
    b.ball = o->AddComponent<Ball>();
    b.physics = o->AddComponent<BallPhysics>();
    return b;
}

// A copy refers to the same footballer. The movement pointer stays null when he is built without
// that control.
struct TestFootballer {
    SceneObject* root = nullptr;
    PlayerStatesManager* roles = nullptr;
    PlayerMovement* movement = nullptr;
    NpcBallCatcher* catcher = nullptr;
    PlayerCollisionDetector* hits = nullptr;
    PlayerAnimationController* animation = nullptr;
    BallHolder* holder = nullptr;
    BallDetector* detector = nullptr;
    BallCatcherTrigger* catchTrigger = nullptr;
};

// The position is set after parenting and so counts from the parent: the holder's {0.1, 0.11,
// 0.45} under an unturned footballer at {2, 0, 20} lies at {2.1, 0.11, 20.45}.
inline SceneObject* Child(SceneObject* parent, const std::string& name, Vector3 localPosition) {
    auto* o = SceneObject::Create(name);
    o->transform().SetParent(&parent->transform(), false);
    o->transform().SetLocalPosition(localPosition);
    return o;
}

/// A footballer facing +z, brought to life the way a template is: components first, in the
/// template's order, then the children.
/// `dress` adds more children (a model, limbs) before the footballer comes to life.
inline TestFootballer MakeFootballer(const std::string& name, Vector3 position, const std::string& tag,
                                     bool withMovement = true,
                                     const std::function<void(SceneObject*)>& dress = nullptr) {
    TestFootballer f;
    f.root = SceneObject::Create(name);
    f.root->SetActive(false);
    f.root->SetTag(tag);
    f.root->transform().SetPosition(position);

    f.holder = Child(f.root, "Ball Holder", {0.1f, 0.11f, 0.45f})->AddComponent<BallHolder>();
    SceneObject* detector = Child(f.root, "Ball Detector", {0, 0, 0});
    detector->SetTag("Scanner");
    // Switched off on its own, so activating the root at the end leaves it off until a role turns
    // it on.
    detector->SetActive(false);
    auto* detectorBox = detector->AddComponent<BoxCollider>();
    detectorBox->isTrigger = true;
    // Spans x -5 to 5, y 0 to 6 and z 0 to 8: it begins at the footballer and reaches ahead of
    // him, not behind.
    detectorBox->center = {0, 3, 4};
    detectorBox->size = {10, 6, 8};
    f.detector = detector->AddComponent<BallDetector>();
    SceneObject* catchReach = Child(f.root, "Ball Catcher", {0, 0, 0});
    catchReach->SetTag("Scanner");
    catchReach->SetActive(false);
    auto* catchBox = catchReach->AddComponent<BoxCollider>();
    catchBox->isTrigger = true;
    // Spans 1 unit to each side, in front and behind, from the ground up to 2.4.
    catchBox->center = {0, 1.2f, 0};
    catchBox->size = {2, 2.4f, 2};
    f.catchTrigger = catchReach->AddComponent<BallCatcherTrigger>();
    // Runs while the root is inactive and still has no components of its own, so `dress` can add
    // children but cannot look up the roles or controls there.
    if (dress) dress(f.root);

    f.roles = f.root->AddComponent<PlayerStatesManager>();
    auto* body = f.root->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* capsule = f.root->AddComponent<CapsuleCollider>();
    capsule->isTrigger = true;
    // Half the height of 1.8, which puts the capsule's foot at y = 0.
    capsule->center = {0, 0.9f, 0};
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    if (withMovement) f.movement = f.root->AddComponent<PlayerMovement>();
    f.catcher = f.root->AddComponent<NpcBallCatcher>();
    f.hits = f.root->AddComponent<PlayerCollisionDetector>();
    f.animation = f.root->AddComponent<PlayerAnimationController>();
    f.root->SetActive(true);
    return f;
}

} // namespace test_footballers
