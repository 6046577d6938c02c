#pragma once

#include "game/match/IPopupData.h"

#include <optional>
#include <string>

namespace Vantoro {

/// The plain popup texts. A text without a value reads as the empty string.
class PopupData : public IPopupData {
public:
    std::optional<std::string> title;
    std::optional<std::string> body;
    std::optional<std::string> buttonRight;
    std::optional<std::string> buttonLeft;

    // Body first, title last: the order every caller writes.
    PopupData(std::optional<std::string> body_, std::optional<std::string> buttonRight_,
              std::optional<std::string> buttonLeft_, std::optional<std::string> title_ = std::nullopt)
        : title(std::move(title_)), body(std::move(body_)), buttonRight(std::move(buttonRight_)),
          buttonLeft(std::move(buttonLeft_)) {}

    std::string Title() const override { return title.value_or(""); }
    std::string Body() const override { return body.value_or(""); }
    std::string RightButtonName() const override { return buttonRight.value_or(""); }
    std::string LeftButtonName() const override { return buttonLeft.value_or(""); }
};

} // namespace Vantoro
