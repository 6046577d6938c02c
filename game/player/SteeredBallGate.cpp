#include "game/player/SteeredBallGate.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/match/GameManager.h"
#include "game/player/Ball.h"
#include "game/player/BallInputMover.h"

#include <algorithm>

namespace Vantoro {

void SteeredBallGate::OnTriggerEnter(engine::Collider& other) {
    Ball* ball = Ball::Instance();
    GameManager* gm = GameManager::Instance();
    if (!ball || !gm || gm->isGameOver) return;
    if (!opens) {
        if (!other.sceneObject().CompareTag("PlayerBall")) return;
        other.sceneObject().SetTag("ShotBall");
        _missIn = missTime;
        return;
    }
    if (!other.sceneObject().CompareTag("Player") || gm->BallIsPlayer) return;
    // Only the footballer who has the ball hands it over; a team-mate running through does not.
    if (!ball->transform().parent() || !ball->transform().IsChildOf(&other.sceneObject().transform())) return;
    if (!ball->GetComponent<BallInputMover>()) {
        engine::Log::Error("SteeredBallGate: the ball has no BallInputMover; the run goes on on foot");
        return;
    }
    gm->LockPlayerMovement(true);
    // Straight down the run: the steering turns it from here.
    ball->transform().SetRotation(engine::Quaternion::identity());
    gm->BallIsPlayer = true;
    ball->FinalShotListener();
    _climbing = &ball->transform();
}

void SteeredBallGate::OnUpdate() {
    GameManager* gm = GameManager::Instance();
    if (_missIn >= 0) {
        _missIn -= engine::Time::deltaTime();
        if (!gm || gm->isGameOver) {
            _missIn = -1;
        } else if (_missIn < 0) {
            engine::Log::Info("SteeredBallGate: the steered ball did not go in");
            gm->GameConditionHandler(GameStates::BallOutOfPlayZone);
        }
    }
    engine::Transform* ball = _climbing.Get();
    if (!ball) return;
    if (!gm || gm->isGameOver) {
        _climbing = {};
        return;
    }
    // The ball lets go of the carrier in its own next update; it climbs from then on. It steers
    // only sideways, so the climb is this gate's, a little each frame.
    if (ball->parent()) return;
    engine::Vector3 p = ball->position();
    p.y = std::min(flightHeight, p.y + climbSpeed * engine::Time::deltaTime());
    ball->SetPosition(p);
    if (p.y >= flightHeight) _climbing = {};
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SteeredBallGate) {
    type.Field("opens", &Vantoro::SteeredBallGate::opens);
    type.Field("flightHeight", &Vantoro::SteeredBallGate::flightHeight);
    type.Field("climbSpeed", &Vantoro::SteeredBallGate::climbSpeed);
    type.Field("missTime", &Vantoro::SteeredBallGate::missTime);
}
