#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneEvent.h"
#include "game/economy/FloatPairEvent.h"

#include <functional>

namespace Vantoro {

/// Slow motion while aiming: owns a charge of seconds that drains while the game is slowed and
/// refills after a pause at normal speed.
class SlowMo : public engine::Component {
public:
    static SlowMo* Instance() { return _instance.Get(); }

    /// Scene-bound: raised once at start with the full charge and the charge left.
    FloatPairEvent onSlowMoChargeInitialization;
    /// Scene-bound: raised with the charge left on every change.
    engine::SceneEvent onSlowMoRemainingChargeUpdate;

    float slowMoTimeScale = 0.18f;
    float maxSlowMoTime = 5;
    float rechargeRate = 0.2f;
    float rechargeDelay = 2;

    void DoSlowMoShoot();
    void DoInfiniteSlowMoShoot();
    void CancelSlowMoShoot();
    std::function<bool()> CanSlowMo() const;
    float RemainingSlowMo() const { return _remainingSlowMo; }

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<SlowMo> _instance;
    float _remainingDelay = 2;
    float _remainingSlowMo = 5;
    bool _canRechargeSlowMo = false;
};

} // namespace Vantoro
