#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/player/Ball.h"

namespace Vantoro {

/// The point under a footballer the carried ball is parented to; it follows the dribble marker
/// the character's clips move.
class BallHolder : public engine::Component {
public:
    engine::Ref<engine::Transform> animatedBallPosition;

    /// Searches again below the holder.
    bool HasBall();
    Ball* BallObject() const { return _ballObject.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    bool CheckForBall();
    bool _hasBall = false;
    engine::Ref<Ball> _ballObject;
};

} // namespace Vantoro
