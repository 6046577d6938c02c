#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Vantoro {

/// Shows the coins picked up in this match each time its label is enabled.
class UICoinSetter : public engine::Component {
public:
    void OnCreate() override;
    void OnEnable() override;

private:
    engine::Ref<engine::Text> _label;
};

} // namespace Vantoro
