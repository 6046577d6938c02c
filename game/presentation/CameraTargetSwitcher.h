#pragma once

#include "engine/director/VirtualCamera.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/match/GameManager.h"

namespace Vantoro {

/// Keeps the virtual camera of its own object on whoever holds the ball, and lets it stand still
/// while a lost ball leaves the play zone.
class CameraTargetSwitcher : public engine::Component {
public:
    void OnCameraTargetChange(engine::Transform* trans);
    void DoNotFollowAnything();

    engine::VirtualCamera* ControlledCamera() const { return _virtualCamera.Get(); }

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Subscribe();
    void Unsubscribe();

    engine::Ref<engine::VirtualCamera> _virtualCamera;
    engine::Ref<GameManager> _gameManager;
    bool _started = false;
    bool _subscribed = false;
};

} // namespace Vantoro
