#pragma once

#include "engine/scene/Component.h"

#include <string>

/// The ball's bounce sounds: a trigger volume round the ball that hears obstacles and the ground.
class BallSfx : public engine::Component {
public:
    std::string groundTag;
    std::string obstacleTag;

    void OnTriggerEnter(engine::Collider& other) override;
};
