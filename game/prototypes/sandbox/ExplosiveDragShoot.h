#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <memory>

/// Freezes time while the finger drags; a drag longer than the threshold fires a ball with a fixed
/// impulse, whatever the drag.
class ExplosiveDragShoot : public engine::Component {
public:
    /// Minimum drag, pixels.
    float dragTriggerThreshold = 25;
    std::shared_ptr<engine::Template> ballTemplate;
    engine::Ref<engine::Transform> shootPosition;

    static constexpr float BallMass = 3;
    static engine::Vector3 Impulse() { return {0, 10, 100}; }

    engine::SceneObject* lastBall() const { return _lastBall.Get(); }

    void OnCreate() override;
    void OnUpdate() override;

private:
    bool _isDragging = false;
    engine::Vector2 _dragStart, _dragFinish;
    float _leftmostPoistionX = 540, _rightmostPoistionX = 540;
    engine::Ref<engine::SceneObject> _lastBall;
};
