#pragma once

#include "engine/core/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <cstdint>

namespace Vantoro {

/// A plain follow rig without the director: keeps the offset it starts with from its focus, after
/// everything else has moved each frame, and can turn about its own vertical axis in 45-degree steps.
class CameraController : public engine::Component {
public:
    static constexpr float turnTime = 0.25f;
    static constexpr float turnStep = 0.01f;
    static constexpr float turnDegrees = 45.0f;

    engine::Ref<engine::Transform> cameraFocus;
    /// Rig position minus focus position, taken at start.
    engine::Vector3 cameraOffset;
    /// Pins the rig's x to 0.
    bool lockCameraX = false;
    /// False while a turn runs.
    bool canRotate = true;
    /// Sign of the next turn: 1 turns by -45 degrees, -1 by +45; 0 means no turn.
    int32_t direction = 0;

    /// Starts a turn when idle and a direction is set; ignored while turning. Nothing in the game
    /// sets a direction yet.
    void RotateCamera();

    void OnStart() override;
    void OnAfterUpdate() override;

private:
    engine::Routine Cor_RotateCamera(float turnTimeSeconds);
};

} // namespace Vantoro
