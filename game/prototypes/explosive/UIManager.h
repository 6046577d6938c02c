#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace ExplosiveShootBall {

/// The explosive mode's panels: the HUD with its ball counter, and the won, lost and out-of-balls screens.
class UIManager : public engine::Component {
public:
    static inline engine::Ref<UIManager> instance;

    engine::Ref<engine::SceneObject> lostPanel, wonPanel, outOfBallsPanel, hud;
    engine::Ref<engine::Text> _ballCounterText;

    void UpdateBallCounter(float count);
    void DisableAllPanels();
    void PlayerLost();
    void PlayerOutOfBalls();
    void PlayerWon();

    void OnCreate() override;

private:
    void Show(const engine::Ref<engine::SceneObject>& panel);
};

} // namespace ExplosiveShootBall
