#pragma once

#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace ExplosiveShootBall {

/// Time stands still while the finger is down; an upward flick sends the ball along a curve bent by
/// the flick's sideways swing to the point under the finger (an explosive's surface when it points at one).
class ExplosiveFlickShoot : public engine::Component {
public:
    std::shared_ptr<engine::Template> ballTemplate;
    float swipeInputTriggerThresholdY = 100;
    float middlePointWidth = 20;
    engine::Ref<engine::Transform> shootPoint;
    float ShootTime = 0.1f;

    /// The last shot's curve (start, middle, finish) and its ball, for the developer and the tests.
    engine::Vector3 LastStart() const { return _lastStart; }
    engine::Vector3 LastMiddle() const { return _lastMiddle; }
    engine::Vector3 LastFinish() const { return _lastFinish; }
    engine::SceneObject* LastBall() const { return _lastBall.Get(); }

    void OnStart() override;
    void OnUpdate() override;

private:
    void Shoot();
    engine::Routine Cor_Shoot(engine::Vector3 start, engine::Vector3 middle, engine::Vector3 finish);
    void ResetSwipe();

    bool _isDragging = false;
    float _leftmostPoistionX = 0, _rightmostPoistionX = 0;
    engine::Vector3 _inputStart, _inputFinish;
    engine::Vector3 _shootPosStart, _shootPosMiddle, _shootPosFinish;
    engine::Vector3 _lastStart, _lastMiddle, _lastFinish;
    engine::Ref<engine::SceneObject> _lastBall;
};

} // namespace ExplosiveShootBall
