#pragma once

#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/player/IConstraint.h"
#include "game/player/PlayerAnimationState.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantoro {

class BallPhysics;
class GameManager;

/// The carrier's control: the run on the first touch, steering by the finger's offset, the aim
/// drag with its dotted arc, and the kick order.
class PlayerMovement : public engine::Component, public IConstraint {
public:
    enum class PlayerState : std::int32_t { Ready = 0, Aiming = 1, Shoot = 2 };

    engine::Event<PlayerAnimationState> OnAnimationStateChange;

    float inputToForceDivisor = 20;
    float minForce = 5;
    float maxForce = 30;
    float yForce = 8;
    float dragTriggerThreshold = 50;
    int dotCount = 0;
    std::shared_ptr<engine::Template> dotTemplate;
    std::shared_ptr<engine::Template> dotHitIndicator;
    std::vector<engine::Ref<engine::SceneObject>> dots;
    std::vector<engine::Vector3> dotPoints;
    bool SlowTimeOnAim = true;
    engine::Ref<engine::SceneObject> ballTemplate;
    engine::Ref<engine::Transform> shootPosition;
    float shootMultiplier = 1;
    bool scaleDownCloserDots = true;
    bool animateDots = true;
    float movementSpeed = 20;
    float sensitivity = 20;
    float playerRotationBounds = 35;
    float xAxisClamp = 5;
    /// Sideways offset (reference pixels) the heading ignores, so a finger's wobble while pulling
    /// an aim keeps the run straight; beyond it the heading grows from zero.
    float headingDeadZone = 0;

    void ZConstraint(float z) override;
    void DrawTrejectory(engine::Vector3 force);
    void HideTrajectory();
    void ForceShoot();
    engine::Vector3 CalculateShootForce(engine::Vector2 rawForce) const;

    PlayerState State() const { return _state; }
    float CurrentMovementSpeed() const { return _currentMovementSpeed; }
    engine::SceneObject* Indicator() const { return _indicator.Get(); }

    void OnStart() override;
    void OnDestroy() override;
    void OnPhysicsStep() override;
    void OnUpdate() override;

private:
    engine::Routine CalculateMovementSpeed();
    void CheckForTrigger();
    void RunningAndAiming();
    void ClampRotation();
    void ClampPosition();
    void MoveCharacterForward();
    void CheckSwipe();
    bool IsInputInCharacterBounds() const;
    void PlayerMovementLockListener(bool isLocked) { _isPlayerMovementLocked = isLocked; }
    void PlayerShootLockListener(bool isLocked) { _isPlayerShootLocked = isLocked; }
    BallPhysics* FindBallPhysics();
    void MakeDots();
    bool ArcMeetsSomething(engine::Vector3 from, engine::Vector3 step, const BallPhysics* ball) const;

    bool _mouseClickUIOverride = false;
    bool _isDragging = false;
    engine::Vector2 _mouseDragVector{};
    engine::Vector2 _dragStart{};
    engine::Ref<engine::SceneObject> _indicator;
    // Dots with a collider could stand in the arc's way: then each segment is cast after its dot moved.
    bool _dotsCanBeHit = false;
    std::vector<engine::Vector3> _arcPoints;
    PlayerState _state = PlayerState::Ready;
    engine::Quaternion _rotation = engine::Quaternion::identity();
    engine::Vector2 _initialClick{};
    float _screenWidth = 0;
    bool _isPlayerMovementLocked = false;
    bool _isPlayerShootLocked = false;
    bool _hasZConstraint = false;
    float _currentZConstraint = -999;
    float _currentMovementSpeed = 0;
    // A press is kept until a physics step takes it: in slow motion most frames have no step.
    void LatchPress();
    engine::Vector2 Pointer();
    engine::Vector2 _touchPoint{};
    bool TakePress(engine::Vector2& at);
    bool _pressLatched = false;
    engine::Vector2 _latchedPress{};
    std::int64_t _latchedFrame = -1;
    // A press in the footballer's box seen while he was still Ready: the aim starts from it.
    bool _swipePressWaiting = false;
    engine::Vector2 _swipePress{};
    // The controller we subscribed to, so the same one is left on destruction.
    engine::Ref<GameManager> _gameManager;
    engine::Ref<BallPhysics> _ballPhysics;
    bool _reportedNoBall = false;
};

} // namespace Vantoro
