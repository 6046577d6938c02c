#pragma once

#include "engine/core/Event.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"
#include "game/foundation/FixedSizedQueue.h"
#include "game/prototypes/sandbox/SwipeData.h"

#include <memory>

/// Records a swipe (time stands still meanwhile) and flies a ball on a scripted parabola: its height
/// from the swipe's length, its sideways curve from the swipe's bend (none for a straight swipe).
class ExplosiveShoot : public engine::Component {
public:
    static inline engine::Event<SwipeData> OnSwipe;
    static inline engine::Event<> OnSwipeEnd;
    /// Empties both events back to their one empty handler (tests, between runs).
    static void ResetEvents();

    engine::Ref<engine::Transform> _shootPosition;
    std::shared_ptr<engine::Template> ballTemplate;
    float _inputSamplingThreshold = 0.25f;
    /// Sideways acceleration for a swipe across half the screen.
    float _maxAcceleration = 10;
    /// Upward speed for a swipe of the full screen height.
    float _maxShootVelocityY = 15;

    engine::Vector3 Velocity() const { return _velocity; }
    void SetVelocity(engine::Vector3 v) { _velocity = v; }
    engine::Vector3 Acceleration() const { return _acceleration; }
    engine::SceneObject* ball() const { return _ball.Get(); }
    bool IsBallShot() const { return _isBallShot; }
    int SampleCount() const { return static_cast<int>(_swipePositions.ToArray().size()); }

    void OnCreate() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

private:
    void Shoot();

    engine::Vector3 _velocity{1, 5, 15};
    engine::Vector3 _acceleration;
    engine::Vector2 _initialInputPoint, _endInputPoint, _lastPoint;
    bool _isDragging = false, _isBallShot = false;
    engine::Ref<engine::SceneObject> _ball;
    float _elapsedShootTime = 0;
    float screenHalfWidth = 540, screenHalfHeight = 960;
    CommonUI::FixedSizedQueue<engine::Vector2> _swipePositions{100};
};
