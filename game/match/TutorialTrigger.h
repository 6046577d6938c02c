#pragma once

#include "engine/scene/Component.h"
#include "game/match/TutorialState.h"

namespace Vantoro {

class TutorialManager;

/// An invisible volume of the tutorial level: the carrier running in asks for its hint.
class TutorialTrigger : public engine::Component {
public:
    ENGINE_MEMBER_ENUM(ActiveState, Active = 0, Inactive = 1);

    TutorialState tutorialState = TutorialState::None;
    /// An inactive volume asks for no hint, which hides the hints shown.
    ActiveState activeState = ActiveState::Active;

    void OnCreate() override;
    void OnTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<TutorialManager> _tutorialManager;
};

} // namespace Vantoro
