#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <memory>
#include <vector>

namespace ExplosiveShootBall {

/// Drag down to aim (time slows and a dotted arc shows where the ball goes, up to the first thing in
/// its way), release to fire with a force taken from the drag.
class DragAndReleaseShoot : public engine::Component {
public:
    float dragTriggerThreshold = 25;
    int dotCount = 0;
    std::shared_ptr<engine::Template> dotTemplate, dotHitIndicator;
    std::shared_ptr<engine::Template> ballTemplate;
    engine::Ref<engine::Transform> shootPosition;
    float shootMultiplier = 5;
    float shootRangeMultiplier = 3;
    bool scaleDownCloserDots = true;

    void DrawTrejectory(engine::Vector3 force);
    void HideTrajectory();

    const std::vector<engine::Ref<engine::SceneObject>>& Dots() const { return _dots; }
    const std::vector<engine::Vector3>& DotPoints() const { return _dotPoints; }
    engine::SceneObject* HitIndicator() const { return _hitIndicator.Get(); }

    static constexpr float dragTimeScale = 0.25f;

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    void Shoot(engine::Vector3 force);
    engine::Vector3 LaunchPoint() const;

    float _mass = 1;
    bool _isDragging = false;
    engine::Vector2 _dragStart{}, _dragEnd{};
    std::vector<engine::Ref<engine::SceneObject>> _dots;
    std::vector<engine::Vector3> _dotPoints;
    engine::Ref<engine::SceneObject> _hitIndicator;
    // The ball fired this frame and the force it gets in the next physics step.
    engine::Ref<engine::SceneObject> _pendingBall;
    engine::Vector3 _pendingForce;
};

} // namespace ExplosiveShootBall
