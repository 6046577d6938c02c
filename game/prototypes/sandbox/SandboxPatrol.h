#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

/// Walks its object back and forth between two points (the sandbox's team-mate crossing the
/// trajectory switcher's volume).
class SandboxPatrol : public engine::Component {
public:
    engine::Vector3 pointA;
    engine::Vector3 pointB{0, 0, 5};
    /// Units per second.
    float speed = 2;

    void OnUpdate() override;

private:
    bool _towardB = true;
};
