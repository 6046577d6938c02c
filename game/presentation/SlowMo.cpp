/*
 * Lowers the time scale while a charge lasts; starting also listens for the ball being shot, and a
 * shot or an empty charge puts the scale back to 1. OnUpdate judges by the time scale itself, so a
 * slow-down set elsewhere drains the charge too. Refilling waits for a delay that is counted down
 * at normal speed.
 */
#include "game/presentation/SlowMo.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"
#include "game/player/Ball.h"

#include <cmath>

namespace Vantoro {

void SlowMo::OnCreate() {
    if (!_instance || _instance->IsDestroying()) {
        _instance = this;
    } else if (_instance.Get() != this) {
        engine::Destroy(this);
        return;
    }
    // The member initialisers match just the default settings, so both are set again from the
    // configured fields.
    _remainingDelay = rechargeDelay;
    _remainingSlowMo = maxSlowMoTime;
}

void SlowMo::OnStart() {
    onSlowMoChargeInitialization.Invoke(maxSlowMoTime, _remainingSlowMo);
}

std::function<bool()> SlowMo::CanSlowMo() const {
    // The returned test may be kept and called later; it captures a Ref, which it checks before
    // reading the charge.
    engine::Ref<SlowMo> self = const_cast<SlowMo*>(this);
    return [self] { return self && self->_remainingSlowMo > 0; };
}

void SlowMo::DoSlowMoShoot() {
    if (!CanSlowMo()()) return;
    DoInfiniteSlowMoShoot();
}

void SlowMo::DoInfiniteSlowMoShoot() {
    engine::Time::SetTimeScale(slowMoTimeScale);
    Ball::onBallShot.Add(this, &SlowMo::CancelSlowMoShoot);
    _canRechargeSlowMo = false;
}

void SlowMo::CancelSlowMoShoot() {
    engine::Time::SetTimeScale(1);
    Ball::onBallShot.RemoveFirst(this, &SlowMo::CancelSlowMoShoot);
    // Ending a slow-down restarts the full wait before refilling.
    _remainingDelay = rechargeDelay;
}

void SlowMo::OnDestroy() {
    // The shot event outlives the scene; leave nothing of ours on it.
    Ball::onBallShot.RemoveAll(this);
}

void SlowMo::OnUpdate() {
    const float dt = engine::Time::deltaTime();
    if (std::fabs(engine::Time::timeScale() - 1.0f) <= 0.0001f) {
        if (_remainingDelay <= 0) {
            _canRechargeSlowMo = true;
            _remainingDelay = rechargeDelay;
        } else {
            _remainingDelay -= dt;
        }
    } else {
        // The drain is in scaled time: at a scale of 0.18 a charge of 5 lasts about 28 real
        // seconds.
        _remainingSlowMo -= dt;
        onSlowMoRemainingChargeUpdate.Invoke(engine::Value(_remainingSlowMo));
        if (_remainingSlowMo <= 0) CancelSlowMoShoot();
    }
    if (_canRechargeSlowMo && _remainingSlowMo < maxSlowMoTime) {
        // At the default rate of 0.2 an empty charge of 5 takes 25 seconds to refill.
        _remainingSlowMo += rechargeRate * dt;
        onSlowMoRemainingChargeUpdate.Invoke(engine::Value(_remainingSlowMo));
    }
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::SlowMo) {
    using Vantoro::SlowMo;
    type.Field("onSlowMoChargeInitialization", &SlowMo::onSlowMoChargeInitialization);
    type.Field("onSlowMoRemainingChargeUpdate", &SlowMo::onSlowMoRemainingChargeUpdate);
    type.Field("slowMoTimeScale", &SlowMo::slowMoTimeScale);
    type.Field("maxSlowMoTime", &SlowMo::maxSlowMoTime);
    type.Field("rechargeRate", &SlowMo::rechargeRate);
    type.Field("rechargeDelay", &SlowMo::rechargeDelay);
    type.Operation("DoSlowMoShoot", &SlowMo::DoSlowMoShoot);
    type.Operation("DoInfiniteSlowMoShoot", &SlowMo::DoInfiniteSlowMoShoot);
    type.Operation("CancelSlowMoShoot", &SlowMo::CancelSlowMoShoot);
}
