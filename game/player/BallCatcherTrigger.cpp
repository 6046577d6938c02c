/*
 * Reports a collider to OnCanCatchBall's listeners only when its object is tagged ShotBall and
 * carries a Ball; anything else in the trigger is ignored.
 */
#include "game/player/BallCatcherTrigger.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/player/Ball.h"

namespace Vantoro {

void BallCatcherTrigger::OnTriggerStay(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("ShotBall")) return;
    if (Ball* ball = other.sceneObject().GetComponent<Ball>()) OnCanCatchBall.Invoke(ball);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::BallCatcherTrigger) {}
