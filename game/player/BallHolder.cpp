/*
 * Keeps the holder on the dribble marker and remembers a ball found below it. OnStart looks for
 * the marker, and OnUpdate looks again while it is missing, then copies its position every frame,
 * which carries a parented ball along.
 */
#include "game/player/BallHolder.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/player/Ball.h"
#include "game/presentation/AnimatedBallPosition.h"

namespace Vantoro {

namespace {
// The search starts from the holder's parent, so it also reaches markers in sibling branches; a
// holder without a parent gets null.
engine::Transform* FindDribblePoint(engine::Transform& holder) {
    engine::Transform* root = holder.parent();
    if (!root) return nullptr;
    auto* marker = root->sceneObject().GetComponentInChildren<AnimatedBallPosition>();
    return marker ? &marker->transform() : nullptr;
}
} // namespace

bool BallHolder::CheckForBall() {
    if (auto* ball = sceneObject().GetComponentInChildren<Ball>()) {
        _hasBall = true;
        _ballObject = ball;
    }
    return _hasBall;
}

bool BallHolder::HasBall() {
    CheckForBall();
    return _hasBall;
}

void BallHolder::OnCreate() {
    CheckForBall();
}

void BallHolder::OnStart() {
    animatedBallPosition = FindDribblePoint(transform());
}

void BallHolder::OnUpdate() {
    if (!animatedBallPosition) animatedBallPosition = FindDribblePoint(transform());
    if (animatedBallPosition) transform().SetPosition(animatedBallPosition->position());
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::BallHolder) {
    using Vantoro::BallHolder;
    type.Field("animatedBallPosition", &BallHolder::animatedBallPosition);
}
