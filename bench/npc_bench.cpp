// The opponents' own work for one frame: the goalkeeper's brain (re-aiming at every frame), its
// animator IK and root-motion passes and its mover, and five chasing defenders' routines and
// sensors. The physics step, the animators and drawing are left out. Target: under 20 us.
#include "engine/app/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "game/npc/DefenderEnemy.h"
#include "game/npc/EnemyAI.h"
#include "game/npc/GoalKeeperStateMachine.h"
#include "game/npc/GoalkeeperCatchDetector.h"
#include "game/npc/PrepareToInterceptState.h"
#include "game/player/Ball.h"
#include "game/player/BallPhysics.h"

#include <benchmark/benchmark.h>

using namespace engine;
using namespace Vantoro;
using namespace Vantoro::GoalKeeper;

namespace {

// Times the goalkeeper and five defenders by calling their callbacks directly, in place of a whole
// engine frame. The setup places a carrier, a ball and the opponents, runs whole frames through
// Frame, then puts the keeper in its intercept state and starts the chases. The timed loop then
// makes the calls itself between Time::BeginFrame and Time::EndFrame. At the end it checks that
// the opponents are still busy, since idle ones would make the figure too low.
void Frame() {
    Engine::Frame(1.0 / 60);
}

void BM_KeeperAndFiveDefenders(benchmark::State& state) {
    Log::SetEcho(false);
    Engine::Reset();
    auto* player = SceneObject::Create("Carrier");
    player->SetTag("Player");
    player->transform().SetPosition({0, 0, 40});
    auto* body = player->AddComponent<Rigidbody>();
    // Kinematic, so forces and gravity don't carry the carrier away from where it is placed; the
    // ball gets the same treatment.
    body->isKinematic = true;
    auto* playerCollider = player->AddComponent<CapsuleCollider>();
    playerCollider->isTrigger = true;

    auto* ballObject = SceneObject::Create("Ball");
    ballObject->SetTag("ShotBall");
    ballObject->transform().SetPosition({-2, 1.5f, 80});
    ballObject->AddComponent<Rigidbody>()->isKinematic = true;
    auto* ballCollider = ballObject->AddComponent<SphereCollider>();
    ballObject->AddComponent<Ball>();
    auto* physics = ballObject->AddComponent<BallPhysics>();
    physics->shootForce = {0, 8, 20};

    auto keeperTemplate = Assets::Load<Template>("templates/Goalkeeper.template.json");
    auto defenderTemplate = Assets::Load<Template>("templates/Defender.template.json");
    if (!keeperTemplate || !defenderTemplate) {
        state.SkipWithError("templates missing");
        return;
    }
    SceneObject* keeper = Instantiate(*keeperTemplate, {0, 0, 109}, Quaternion::Euler(0, 180, 0));
    auto* brain = keeper->GetComponent<GoalKeeperStateMachine>();
    auto* mover = keeper->GetComponent<CharacterMovement>();
    auto* glove = keeper->GetComponentInChildren<GoalkeeperCatchDetector>();
    brain->Skill = 2; // re-aims every frame
    std::vector<EnemyAI*> chases;
    // Runs parallel to chases: index i in both is the same defender, which the timed loop relies
    // on.
    std::vector<DefenderEnemy*> defenders;
    for (int i = 0; i < 5; ++i) {
        // The five stand at x = -2 to 2 on z = 60, turned 180 degrees to face down the z axis
        // towards the carrier at z = 40.
        SceneObject* d =
            Instantiate(*defenderTemplate, {static_cast<float>(i) - 2, 0, 60}, Quaternion::Euler(0, 180, 0));
        chases.push_back(d->GetComponent<EnemyAI>());
        defenders.push_back(d->GetComponent<DefenderEnemy>());
    }
    Frame();
    Frame();
    brain->ChangeState<PrepareToInterceptState>();
    for (size_t i = 0; i < chases.size(); ++i) {
        chases[i]->SetEnabled(true);
        chases[i]->speed = 0; // chase for ever without arriving: the same work every frame
        // The carrier's collider is handed over directly, so the chase doesn't depend on the
        // physics world finding an overlap.
        chases[i]->OnTriggerStay(*playerCollider);
    }
    Frame();
    auto& routines = RoutineScheduler::Current();
    for (auto _ : state) {
        // Engine::Frame isn't called in this loop, so the clock has to be opened here and closed
        // by EndFrame for each simulated frame.
        Time::BeginFrame(1.0 / 60);
        brain->OnUpdate();
        brain->OnAnimatorMove();
        brain->OnAnimatorIK(0);
        brain->OnTriggerStay(*playerCollider);
        glove->OnTriggerEnter(*playerCollider);
        // The flag is raised just around the mover's physics callback and must be lowered again
        // before the defenders' sensor calls and the routines, which belong to the ordinary part
        // of the frame.
        Time::SetInPhysicsStep(true);
        mover->OnPhysicsStep();
        Time::SetInPhysicsStep(false);
        for (size_t i = 0; i < chases.size(); ++i) {
            chases[i]->OnTriggerStay(*playerCollider);
            defenders[i]->OnTriggerEnter(*ballCollider);
        }
        // Routines waiting for the next frame are resumed by hand, after the sensor calls, so
        // their work is counted too.
        routines.ResumeFrameWaiters();
        Time::EndFrame();
    }
    bool ok = brain->IsCurrentState<PrepareToInterceptState>() && mover->Moving;
    for (auto* c : chases)
        ok = ok && c->CurrentState() == EnemyAI::EnemyAIState::RunningToPlayer;
    // Reads 1 only if the keeper is still intercepting and moving and all five defenders are still
    // running to the player; at 0 the timing covers less than the intended work.
    state.counters["all_busy"] = ok ? 1 : 0;
    Engine::Reset();
}
BENCHMARK(BM_KeeperAndFiveDefenders)->Unit(benchmark::kMicrosecond);

} // namespace
