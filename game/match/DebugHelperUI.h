#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Vantoro {

/// Shows the scene name of the level being played, for the developer.
class DebugHelperUI : public engine::Component {
public:
    engine::Ref<engine::Text> levelNameText;

    void OnStart() override;
};

} // namespace Vantoro
