#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace CommonUI {

/// The shared library's plain popup: it only shows or hides its own object.
class PopupItem : public engine::Component {
public:
    engine::Ref<engine::Text> Title;
    engine::Ref<engine::Text> Body;
    engine::Ref<engine::Button> AcceptButton;
    engine::Ref<engine::Button> RejectButton;
    engine::Ref<engine::Button> CloseButton;

    void SetActive(bool isActive);
};

} // namespace CommonUI
