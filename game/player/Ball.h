#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace Vantoro {

class BallPhysics;

/// The one ball of a level: who owns it, the hand-out at level start, the kick, and the loss
/// when nobody has owned it for too long.
class Ball : public engine::Component {
public:
    static Ball* Instance() { return _instance.Get(); }
    /// Raised with the transform that now holds the ball; the ball's own transform means nobody.
    static inline engine::Event<engine::Transform*> onBallChangeOwner;
    static inline engine::Event<> onBallShot;

    float ballHasNoOwnerGameOverTime = 7.0f;
    engine::Ref<engine::SceneObject> ballInAirVFX;

    engine::Vector3 Position() const;
    void SetPosition(engine::Vector3 p);
    BallPhysics* Physics();

    /// Kicks the ball; the kick clip's event relay calls it.
    void OnBallShoot();
    /// Starts the catch move toward a team-mate's holder.
    void MoveTowards(engine::Transform* destination);
    void FinalShotListener();
    void BallNoOwnerGameOverListener(engine::Transform* parent);
    void Handle_OnGameHasStarted();
    void ActivateBall();
    void AttachToPlayer();

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

private:
    void Shoot();
    engine::Routine GameOverCountdown();
    void StopCountdown();

    static inline engine::Ref<Ball> _instance;
    engine::Ref<BallPhysics> _ballPhysics;
    engine::RoutineHandle _gameOverCounter;
};

} // namespace Vantoro
