#pragma once

#include "engine/scene/Component.h"
#include "engine/core/Vector3.h"

namespace engine::samples {

/// Turns its object at a steady rate (demo scenes).
class Spinner : public Component {
public:
    Vector3 degreesPerSecond{0, 90, 0};
    void OnUpdate() override;
};

} // namespace engine::samples
