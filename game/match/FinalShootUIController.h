#pragma once

#include "engine/scene/Component.h"

namespace Vantoro {

/// The final-shoot hint: it goes away when the ball is shot, or as soon as the game runs at normal
/// speed again (the slow motion of the final-shoot area is over).
class FinalShootUIController : public engine::Component {
public:
    void DisableFinalShootUIOnBallShoot();

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;
};

} // namespace Vantoro
