#pragma once

#include "engine/scene/Component.h"

/// A hoop's rim as a ring of twelve small spheres, so the ball can bounce off it.
class GoalHoop : public engine::Component {
public:
    static constexpr int rimSpheres = 12;
    static constexpr float rimRadius = 1.046f, rimHeight = 2.874f, sphereRadius = 0.042f;

    void OnStart() override;
};
