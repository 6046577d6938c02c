#pragma once

#include "engine/core/EnumNames.h"
#include "game/match/IPopupData.h"

#include <functional>

namespace Vantoro {

/// What callers of the game's message box see.
class IPopup {
public:
    /// One button (the right one), two buttons, or none and a close of its own after 2 seconds.
    ENGINE_MEMBER_ENUM(POPUP_TYPE, One_BUTTON = 0, TWO_BUTTONS = 1, AUTO_HIDE = 2);
    using Action = std::function<void()>;

    virtual ~IPopup() = default;
    /// Shows the box with the texts of `popupSettings`; `right` and `left` run on the buttons (either
    /// may be empty: that button then just closes the box).
    virtual void ShowPopup(POPUP_TYPE popupType, const IPopupData& popupSettings, Action right,
                           Action left) = 0;
    virtual void HidePopup() = 0;
    virtual bool IsActive() const = 0;
};

} // namespace Vantoro
