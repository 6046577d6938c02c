#pragma once

#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

#include <memory>
#include <vector>

namespace FlickShoot {

/// On the ball: an upward flick kicks it at the wall under the finger along a curve bent by the flick's
/// sideways excursion; after the curve the ball rebounds off the wall under physics.
class FlickShoot : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rigidBody;
    /// Minimum upward flick, pixels.
    float swipeInputTriggerThresholdY = 100;
    /// Sideways span of the curve's control point, world units.
    float middlePointWidth = 20;
    /// Marker shown along the path for a second.
    std::shared_ptr<engine::Template> indicatorTemplate;
    // Kept for an input-based aiming variant that nothing calls.
    float finishPointWidth = 16;
    engine::Ref<engine::Transform> goal;
    engine::Vector2 InputMinMaxHeight;

    /// Points the flight routine walks through (the last flick's curve).
    static constexpr int CurvePoints = 30;

    float leftmostPositionX() const { return _leftmostPoistionX; }
    float rightmostPositionX() const { return _rightmostPoistionX; }
    /// The control point a flick with this horizontal extent (pixels) gives.
    engine::Vector3 ControlPointFor(float leftmostX, float rightmostX) const;
    /// Whether the flight routine is placing the ball along the curve.
    bool IsFlying() const { return _flying; }
    const std::vector<engine::Vector3>& LastPath() const { return _lastPath; }

    void OnStart() override;
    void OnUpdate() override;

private:
    void Shoot();
    engine::Routine Flight(std::vector<engine::Vector3> points);

    float _leftmostPoistionX = 540, _rightmostPoistionX = 540;
    bool _isDragging = false;
    engine::Vector3 _inputStart, _inputFinish;
    engine::Vector3 _shootPosStart, _shootPosMiddle, _shootPosFinish;
    float _maxInputY = 0, _minInputY = 0;
    engine::Vector3 _inputMiddle;
    std::vector<engine::Vector3> _lastPath;
    bool _flying = false;
};

} // namespace FlickShoot
