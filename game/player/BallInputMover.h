/*
 * Holds the tuning values, component references and mode flags for flying the ball as the player.
 * Two flags split its life into three phases: waiting for the final shot, being steered, and left
 * to physics after a goal. The references are looked up on creation and may be empty, so each use
 * tests them.
 */
#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <vector>

namespace Vantoro {

class BallAnimationController;

/// The mode in which the ball itself is the player: steered by a horizontal drag through rings
/// until the goal.
class BallInputMover : public engine::Component {
public:
    // Switched off every time this component is enabled.
    std::vector<engine::Ref<engine::Component>> disableOnActivation;
    float movementSpeed = 20;
    // At 0.3, a drag across the full screen width asks for 108 degrees before the bound applies.
    float sensitivity = 0.3f;
    float initialHeight = 2;
    // Degrees allowed to either side of straight ahead.
    float playerRotationBounds = 25;
    float xAxisClamp = 5;
    engine::Ref<engine::SceneObject> fireTrail;

    void HitARing();
    int RingsHit() const { return _ringsHit; }
    bool IsGoal() const { return _isGoal; }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    void MoveBallForward();
    void MoveToDesiredHeight();
    void CheckForConstraints();
    void StartMovement();
    void ApplyRotation();
    void ClampRotation();
    void Goal();
    void CheckForMotion();

    int _ringsHit = 0;
    engine::Ref<engine::SphereCollider> _collider;
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<BallAnimationController> _ballAnimationController;
    engine::Vector3 _initialClickPosition{};
    engine::Quaternion _rotation = engine::Quaternion::identity();
    float _screenWidth = 0;
    // Cleared once, at the takeover, and not set again.
    bool _isListeningToFinalShot = true;
    bool _isGoal = false;
    bool _atInitialHeight = false;
    engine::Vector3 _lastBallPosition{};
};

} // namespace Vantoro
