#pragma once

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace RealisticShootBall {

/// Turns the camera on through its clips, one per call, round and round.
class CameraRotation : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AnimationClip>> clips;

    /// Plays the next clip. The round is six clips, or all of them when fewer are given.
    void RotateToNext();
    int RotationIndex() const { return _roatationIndex; }

    static constexpr int roundLength = 6;

    void OnStart() override;

private:
    engine::Ref<engine::Animation> _animation;
    int _roatationIndex = 0;
};

} // namespace RealisticShootBall
