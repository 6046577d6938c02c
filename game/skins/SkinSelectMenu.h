#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/skins/SkinType.h"

#include <memory>

namespace Vantoro {

/// One shop list: an entry per catalogue skin of its type, in catalogue order.
class SkinSelectMenu : public engine::Component {
public:
    SkinType type = SkinType::Character;
    /// The entry template; it carries a SkinUIVisualItem.
    std::shared_ptr<engine::Template> SkinUIVisualTemplate;
    engine::Ref<engine::SceneObject> SkinSelectPanel;
    /// The layout group to rebuild once the list shows.
    engine::Ref<engine::SceneObject> layout;

    void UpdateLayout();

    void OnStart() override;
    void OnEnable() override;
};

} // namespace Vantoro
