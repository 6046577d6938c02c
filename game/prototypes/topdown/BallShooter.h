#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"

#include <memory>

namespace TopDownShootBall {

class BezierCurveRenderer;

/// Makes a ball, bends the aimed path while the finger drags sideways and sends the ball along it on
/// the release.
class BallShooter : public engine::Component {
public:
    ENGINE_MEMBER_ENUM(BallState, Spawning = 0, Ready = 1, Aiming = 2, Shot = 3, Waiting = 4);

    std::shared_ptr<engine::Template> ballTemplate;
    engine::Ref<engine::SceneObject> spawnLocation;
    /// Divides the sideways drag.
    float dragResistance = 2;
    /// Twice the sideways reach of the control point at which the end point swings back.
    float curveMaxDragDistance = 4.2f;
    // Kept for a straight-line aiming variant that nothing calls.
    float minDragDistance = 1, maxDragDistance = 5, maxShootPower = 20, ballLifeTime = 4;

    /// Back to Spawning (after a goal).
    void SpawnNextBall();

    BallState ballState() const { return _ballState; }
    engine::SceneObject* ballObject() const { return _ballObject.Get(); }
    /// The pointer's point on the ground plane through the origin (the origin when the ray misses it).
    engine::Vector3 PointerOnGround() const;

    void OnStart() override;
    void OnUpdate() override;

private:
    void Aim();

    BallState _ballState = BallState::Spawning;
    engine::Ref<engine::SceneObject> _ballObject;
    engine::Ref<engine::Camera> _mainCamera;
    engine::Vector3 _initialTouchPos;
    engine::Vector3 _finalTouchPos;
    engine::Vector3 _previousFrameDragVector3;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    engine::Ref<BezierCurveRenderer> _bezierCurveRenderer;
};

} // namespace TopDownShootBall
