#pragma once

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>

/// The touch-and-flick ball shooter both hoop variants share: a ball rolls to the shot point and
/// waits; touch it, then swipe; the quicker the swipe, the harder and flatter the shot toward the
/// point under the finger.
class ShooterBase : public engine::Component {
public:
    enum class ShotState : std::int32_t { Charging = 0, Ready = 1, DirectionAndPower = 2 };

    engine::Ref<engine::Camera> cameraForShooter;
    std::shared_ptr<engine::Template> ballTemplate;
    engine::Ref<engine::Transform> shotPoint;
    float targetZ = 12;
    float shotPowerMin = 3, shotPowerMax = 12;
    float offsetY = 100;
    float shotTimeMin = 0.2f, shotTimeMax = 0.55f;
    float torque = 30;
    float offsetZShotPoint = 1;
    float powerToRoll = 2;
    float timeoutForShot = 5;
    float shotPower = 0;
    engine::Vector3 direction;

    /// The launch speed of a swipe that took `swipeTime` seconds.
    float PowerFor(float swipeTime) const;
    ShotState State() const { return state; }
    engine::SceneObject* Ball() const { return objBall.Get(); }
    engine::Vector2 TouchPos() const { return touchPos; }

    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;

protected:
    /// True while the shooter must stand still.
    virtual bool Halted() { return false; }
    /// After the velocity and spin are given, before the ball leaves the shooter.
    virtual void AfterLaunch(engine::SceneObject& /*ball*/) {}
    /// After the ball has left the shooter.
    virtual void AfterDetach(engine::SceneObject& /*ball*/) {}

    engine::Ref<engine::SceneObject> objBall;
    engine::Ref<engine::Rigidbody> ballRigidbody;
    float startTime = 0;
    engine::Vector2 touchPos{-1, 0};
    ShotState state = ShotState::Charging;

private:
    void Charge();
    void CheckTouch();
    void CheckShot();
    void Shoot(float swipeTime);
    void ForgetBall();
};

/// Registers the shared tuning fields on a shooter type.
template <class Builder> void ReflectShooterFields(Builder& type) {
    type.Field("cameraForShooter", &ShooterBase::cameraForShooter);
    type.Field("ballTemplate", &ShooterBase::ballTemplate);
    type.Field("shotPoint", &ShooterBase::shotPoint);
    type.Field("targetZ", &ShooterBase::targetZ);
    type.Field("shotPowerMin", &ShooterBase::shotPowerMin);
    type.Field("shotPowerMax", &ShooterBase::shotPowerMax);
    type.Field("offsetY", &ShooterBase::offsetY);
    type.Field("shotTimeMin", &ShooterBase::shotTimeMin);
    type.Field("shotTimeMax", &ShooterBase::shotTimeMax);
    type.Field("torque", &ShooterBase::torque);
    type.Field("offsetZShotPoint", &ShooterBase::offsetZShotPoint);
    type.Field("powerToRoll", &ShooterBase::powerToRoll);
    type.Field("timeoutForShot", &ShooterBase::timeoutForShot);
}
