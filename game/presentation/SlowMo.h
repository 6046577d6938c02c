#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <functional>

namespace Vantoro {

/// Slow motion while aiming: owns a charge of seconds that drains while the game is slowed and
/// refills after a pause at normal speed.
class SlowMo : public engine::Component {
public:
    static SlowMo* Instance() { return _instance.Get(); }

    engine::Event<float, float> onSlowMoChargeInitialization;
    engine::Event<float> onSlowMoRemainingChargeUpdate;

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

private:
    static inline engine::Ref<SlowMo> _instance;
    float _remainingDelay = 2;
    float _remainingSlowMo = 5;
    bool _canRechargeSlowMo = false;
};

} // namespace Vantoro
