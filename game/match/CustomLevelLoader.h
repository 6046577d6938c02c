#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/Transform.h"

#include <memory>

namespace Vantoro {

/// The developer level picker's list: one button per level of the level list, filled at start; then
/// the picker hides itself until its opening button shows it.
class CustomLevelLoader : public engine::Component {
public:
    /// The container the buttons go into.
    engine::Ref<engine::Transform> parent;
    /// One level button: a Button, a DebuglevelItem and a Text label somewhere inside.
    std::shared_ptr<engine::Template> levelButtonTemplate;

    void OnStart() override;
};

} // namespace Vantoro
