/*
 * Drives the single message box. ShowPopup stores the two callbacks, fills the labels and picks
 * the buttons by popup type; a click then runs its callback or, lacking one, closes the box.
 * OnCreate claims the shared instance and connects the buttons, and OnDestroy disconnects them.
 * Since there is one box, a new popup replaces the callbacks of the one before it.
 */
#include "game/match/GenericPopup.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/World.h"

namespace Vantoro {

GenericPopup* GenericPopup::Instance() {
    GenericPopup* p = _instance.Get();
    // A popup already being destroyed counts as none, which lets OnCreate put a new one in its
    // place.
    return p && !p->IsDestroying() ? p : nullptr;
}

void GenericPopup::OnCreate() {
    if (GenericPopup* live = Instance(); live && live != this) {
        engine::Destroy(this);
        return;
    }
    _instance = this;
    // Applied to the root because the popup may sit deeper in its hierarchy.
    engine::DontDestroyOnLoad(&transform().root()->sceneObject());
    if (leftButton) leftButton->clicked.Add(this, &GenericPopup::LeftButtonAction);
    if (rightButton) rightButton->clicked.Add(this, &GenericPopup::RightButtonAction);
    // Stays false on a rejected copy, so OnDestroy leaves alone the buttons that copy never
    // connected.
    _wired = true;
}

void GenericPopup::OnDestroy() {
    if (_wired) {
        if (leftButton) leftButton->clicked.Remove(this, &GenericPopup::LeftButtonAction);
        if (rightButton) rightButton->clicked.Remove(this, &GenericPopup::RightButtonAction);
    }
    _wired = false;
}

// Labels are optional; an unset one is skipped.
void GenericPopup::SetLabel(const engine::Ref<engine::Text>& label, const std::string& value) {
    if (label) label->SetText(value);
}

void GenericPopup::ShowPopup(POPUP_TYPE popupType, const IPopupData& popupSettings, Action right,
                             Action left) {
    // Both are replaced even when empty, so a button cannot run the action of an earlier popup.
    // Note the parameter order: right comes before left.
    onLeftButton = std::move(left);
    onRightButton = std::move(right);
    // A close still pending from an earlier auto-hide box must not take this one down.
    CancelInvoke("HidePopup");
    if (popup) popup->SetActive(true);
    if (background) background->SetActive(true);
    auto showButtons = [this](bool rightShown, bool leftShown) {
        if (rightButton) rightButton->sceneObject().SetActive(rightShown);
        if (leftButton) leftButton->sceneObject().SetActive(leftShown);
    };
    switch (popupType) {
    case POPUP_TYPE::One_BUTTON:
        showButtons(true, false);
        SetLabel(title, popupSettings.Title());
        SetLabel(body, popupSettings.Body());
        SetLabel(rightButtonText, popupSettings.RightButtonName());
        break;
    case POPUP_TYPE::TWO_BUTTONS:
    case POPUP_TYPE::AUTO_HIDE:
        // Both flags are the same test: true for TWO_BUTTONS, false for AUTO_HIDE, which shares
        // the texts but shows no button.
        showButtons(popupType == POPUP_TYPE::TWO_BUTTONS, popupType == POPUP_TYPE::TWO_BUTTONS);
        SetLabel(title, popupSettings.Title());
        SetLabel(body, popupSettings.Body());
        SetLabel(rightButtonText, popupSettings.RightButtonName());
        SetLabel(leftButtonText, popupSettings.LeftButtonName());
        // The string must match the one in the CancelInvoke calls, or a pending close could not be
        // withdrawn.
        if (popupType == POPUP_TYPE::AUTO_HIDE) Invoke("HidePopup", 2.0f);
        break;
    default:
        break; // the panel shows what it showed last
    }
}

void GenericPopup::HidePopup() {
    // Clearing the callbacks also lets go of whatever they captured.
    onLeftButton = nullptr;
    onRightButton = nullptr;
    // A close before the 2 seconds are up drops the timer too.
    CancelInvoke("HidePopup");
    if (background) background->SetActive(false);
    if (popup && popup->IsActiveSelf()) popup->SetActive(false);
}

bool GenericPopup::IsActive() const {
    // Asks for the state in the hierarchy, so a popup under an inactive parent reports false.
    return popup && popup->IsActiveInHierarchy();
}

// The callback decides whether the box closes; a button without one just closes it.
void GenericPopup::LeftButtonAction() {
    if (onLeftButton) {
        // Runs a copy because the action may call HidePopup or ShowPopup, which reassign
        // onLeftButton; the function would otherwise be destroyed while still running.
        Action action = onLeftButton;
        action();
    } else {
        HidePopup();
    }
}

void GenericPopup::RightButtonAction() {
    if (onRightButton) {
        // Copied for the same reason as the left action.
        Action action = onRightButton;
        action();
    } else {
        HidePopup();
    }
}

} // namespace Vantoro

ENGINE_REFLECT_ENUM(Vantoro::IPopup::POPUP_TYPE);

ENGINE_REFLECT(Vantoro::GenericPopup) {
    using Vantoro::GenericPopup;
    type.Field("background", &GenericPopup::background);
    type.Field("popup", &GenericPopup::popup);
    type.Field("leftButton", &GenericPopup::leftButton);
    type.Field("rightButton", &GenericPopup::rightButton);
    type.Field("title", &GenericPopup::title);
    type.Field("body", &GenericPopup::body);
    type.Field("leftButtonText", &GenericPopup::leftButtonText);
    type.Field("rightButtonText", &GenericPopup::rightButtonText);
    type.Operation("HidePopup", &GenericPopup::HidePopup);
    type.Operation("LeftButtonAction", &GenericPopup::LeftButtonAction);
    type.Operation("RightButtonAction", &GenericPopup::RightButtonAction);
}
