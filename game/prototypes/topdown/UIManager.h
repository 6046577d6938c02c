#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"

namespace TopDownShootBall {

/// The top-down mode's screen: the score and the lose panel.
class UIManager : public engine::Component {
public:
    static UIManager* instance() { return _instance.Get(); }

    engine::Ref<engine::SceneObject> lostPanel;
    engine::Ref<engine::Text> _scoreText;

    void UpdateScoreCounter(float count);
    void PlayerLost();

    void OnCreate() override;

private:
    static inline engine::Ref<UIManager> _instance;
};

} // namespace TopDownShootBall
