/*
 * Forwards a collider to OnBallDetector's listeners when its object is tagged ShotBall and carries
 * a Ball; disabling the component also disables the collider on the same object, if there is one.
 */
#include "game/player/BallDetector.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/player/Ball.h"

namespace Vantoro {

void BallDetector::OnTriggerStay(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("ShotBall")) return;
    if (Ball* ball = other.sceneObject().GetComponent<Ball>()) OnBallDetector.Invoke(ball);
}

void BallDetector::OnDisable() {
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::BallDetector) {}
