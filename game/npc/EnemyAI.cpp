/*
 * Runs a defender's one-way chase as a small state machine. The first trigger contact with an
 * object tagged "Player" stores its transform and calls PlayerDetected, which starts the
 * ChasingPlayer routine. That routine then handles one state a frame, from the run through the
 * tackle to the delayed removal. SetState is the single place where the state changes after
 * construction, so each change reaches the trace.
 */
#include "game/npc/EnemyAI.h"

#include "engine/core/Log.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "game/player/ActiveComponentsBelow.h"

#include <nlohmann/json.hpp>

namespace Vantoro {

namespace {
const int Run = engine::Animator::StringToHash("Run");
const int Tackle = engine::Animator::StringToHash("Tackle");

const char* NameOf(EnemyAI::EnemyAIState s) {
    switch (s) {
    case EnemyAI::EnemyAIState::Waiting:
        return "Waiting";
    case EnemyAI::EnemyAIState::RunningToPlayer:
        return "RunningToPlayer";
    case EnemyAI::EnemyAIState::NearPlayer:
        return "NearPlayer";
    case EnemyAI::EnemyAIState::Useless:
        return "Useless";
    }
    return "?";
}
} // namespace

void EnemyAI::OnStart() {
    // An animator that is already assigned wins; the search below this object is only a fallback.
    // Without one the chase still runs, since both triggers are guarded.
    if (animator) return;
    animator = FirstActiveComponentBelow<engine::Animator>(sceneObject());
    if (!animator) engine::Log::Info("Enemy Does not have a animator");
}

void EnemyAI::OnTriggerStay(engine::Collider& other) {
    if (_playerDetected || !other.sceneObject().CompareTag("Player")) return;
    _player = &other.transform();
    PlayerDetected();
}

void EnemyAI::SetState(EnemyAIState state) {
    _currentState = state;
    engine::Trace::Emit("defender", {{"name", sceneObject().name()}, {"state", NameOf(state)}});
}

void EnemyAI::PlayerDetected() {
    // _playerDetected is never cleared, so a defender starts at most one chase through here.
    if (_playerDetected) return;
    if (animator) animator->SetTrigger(Run);
    _playerDetected = true;
    // Set before the routine starts, so its first pass already runs instead of waiting.
    SetState(EnemyAIState::RunningToPlayer);
    StartRoutine(ChasingPlayer());
}

// The step is speed times frame time, 0.06 units at speed 3 and 0.02 s, and MoveTowards stops at
// the target instead of overshooting it.
void EnemyAI::MoveAI(engine::Vector3 target) {
    transform().SetPosition(
        engine::Vector3::MoveTowards(transform().position(), target, speed * engine::Time::deltaTime()));
}

engine::Routine EnemyAI::ChasingPlayer() {
    for (;;) {
        switch (_currentState) {
        case EnemyAIState::Waiting:
            break;
        case EnemyAIState::RunningToPlayer: {
            // The one he chases may leave the pitch (a passer is removed): he stands then.
            if (!_player) break;
            const engine::Vector3 p = _player->position();
            MoveAI(p);
            const engine::Vector3 x = transform().position();
            // He runs at the player himself but looks ahead of him along +z by tackleDistance /
            // 1.2, which is 1 unit at the default 1.2.
            const engine::Vector3 look =
                engine::Vector3(p.x - x.x, p.y - x.y, p.z + tackleDistance / 1.2f - x.z).Normalized();
            // A zero vector gives LookRotation no direction, so he keeps his heading.
            if (look.SqrMagnitude() > 0)
                transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(),
                                                                  engine::Quaternion::LookRotation(look),
                                                                  engine::Time::deltaTime() * rotationSpeed));
            if (engine::Vector3::Distance(x, p) < tackleDistance) SetState(EnemyAIState::NearPlayer);
            break;
        }
        case EnemyAIState::NearPlayer:
            if (animator) animator->SetTrigger(Tackle);
            // The next pass schedules the removal and ends the routine, so Tackle is triggered
            // once.
            SetState(EnemyAIState::Useless);
            break;
        case EnemyAIState::Useless:
            engine::Destroy(&sceneObject(), RemoveDelay);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::EnemyAI::EnemyAIState);

ENGINE_REFLECT(Vantoro::EnemyAI) {
    using Vantoro::EnemyAI;
    type.Field("speed", &EnemyAI::speed);
    type.Field("tackleDistance", &EnemyAI::tackleDistance);
    type.Field("rotationSpeed", &EnemyAI::rotationSpeed);
    type.Field("animator", &EnemyAI::animator);
    // Called by name, this can start the chase with no player stored; the routine then idles in
    // RunningToPlayer.
    type.Operation("PlayerDetected", &EnemyAI::PlayerDetected);
}
