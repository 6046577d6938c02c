#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/match/IPopup.h"

namespace Vantoro {

/// The game's one modal message box: a title, a body and up to two buttons over a dim that takes
/// every touch. It lives once for the whole process; copies arriving with later scenes remove
/// themselves.
class GenericPopup : public engine::Component, public IPopup {
public:
    using POPUP_TYPE = IPopup::POPUP_TYPE;

    /// The one popup (null before one is created or after it is gone).
    static GenericPopup* Instance();

    engine::Ref<engine::SceneObject> background;
    engine::Ref<engine::SceneObject> popup;
    engine::Ref<engine::Button> leftButton;
    engine::Ref<engine::Button> rightButton;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> body;
    engine::Ref<engine::Text> leftButtonText;
    engine::Ref<engine::Text> rightButtonText;

    /// The callbacks of the popup being shown.
    Action onLeftButton;
    Action onRightButton;

    void ShowPopup(POPUP_TYPE popupType, const IPopupData& popupSettings, Action right, Action left) override;
    void HidePopup() override;
    bool IsActive() const override;
    void LeftButtonAction();
    void RightButtonAction();

    void OnCreate() override;
    void OnDestroy() override;

    /// Forgets the instance (tests start as a new process).
    static void ResetInstance() { _instance = {}; }

private:
    static void SetLabel(const engine::Ref<engine::Text>& label, const std::string& value);

    static inline engine::Ref<GenericPopup> _instance;
    bool _wired = false;
};

} // namespace Vantoro
