#pragma once

#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

/// Dust at the footballer's steps: the run clip's step events call playVFX.
class PlayerStepVFXPlayer : public engine::Component {
public:
    void playVFX();

    void OnCreate() override;

private:
    engine::Ref<engine::ParticleSystem> _particleSystem;
};
