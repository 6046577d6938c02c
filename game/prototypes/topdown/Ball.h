#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

#include <memory>
#include <vector>

namespace TopDownShootBall {

/// The top-down mode's ball: follows the aimed path marker by marker, then flies on under physics.
class Ball : public engine::Component {
public:
    /// Shown where the ball appears and where it vanishes.
    std::shared_ptr<engine::Template> spawnVfx;
    /// Path-following step, units per frame (not scaled by time).
    float followSpeed = 2;
    /// Release impulse factor (times the frame's time step).
    float finalReleaseForce = 30;

    /// Starts following `followPath` (the time is not used).
    void OnShot(float destructionTime, std::vector<engine::Ref<engine::SceneObject>> followPath);
    /// Vanishes with its effect.
    void Destroyer();

    bool IsFollowingPath() const { return _startFollowingPath; }
    int CurrentPathIndex() const { return _currentPathIndex; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void Release();
    void SpawnEffect();
    std::vector<engine::Ref<engine::SceneObject>> _followPath;
    bool _startFollowingPath = false;
    int _currentPathIndex = 0;
};

} // namespace TopDownShootBall
