#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <cstdint>

namespace Vantoro {

/// A defender's chase: waits until the player comes into his volume, runs at him to cut him off,
/// tackles when close and removes himself ten seconds later.
class EnemyAI : public engine::Component {
public:
    ENGINE_MEMBER_ENUM(EnemyAIState, Waiting = 0, RunningToPlayer = 1, NearPlayer = 2, Useless = 3);
    static constexpr float RemoveDelay = 10;

    float speed = 3;
    float tackleDistance = 1.2f;
    float rotationSpeed = 50;
    engine::Ref<engine::Animator> animator;

    EnemyAIState CurrentState() const { return _currentState; }
    bool IsPlayerDetected() const { return _playerDetected; }
    engine::Transform* PlayerTransform() const { return _player.Get(); }

    void PlayerDetected();
    engine::Routine ChasingPlayer();
    void MoveAI(engine::Vector3 target);

    void OnStart() override;
    void OnTriggerStay(engine::Collider& other) override;

private:
    void SetState(EnemyAIState state);

    EnemyAIState _currentState = EnemyAIState::Waiting;
    engine::Ref<engine::Transform> _player;
    bool _playerDetected = false;
};

} // namespace Vantoro
