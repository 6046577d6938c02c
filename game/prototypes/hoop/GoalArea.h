#pragma once

#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

/// The scoring volume under a hoop: every shooter ball that enters it scores one.
class GoalArea : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> psStar;

    int score() const { return _score; }

    void OnStart() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    int _score = 0;
};
