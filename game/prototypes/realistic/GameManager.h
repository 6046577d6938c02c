#pragma once

#include "engine/scene/Component.h"

namespace RealisticShootBall {

class CameraRotation;

/// The realistic hoop scene's manager: it owns the camera turner.
class GameManager : public engine::Component {
public:
    static inline engine::Ref<GameManager> instance;

    void TurnCamera();

    void OnCreate() override;
    void OnStart() override;

private:
    engine::Ref<CameraRotation> _cameraRotation;
};

} // namespace RealisticShootBall
