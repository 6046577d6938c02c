/*
 * Each frame sets one scale for width and height so that the rectangle fits into its share of the
 * parent's.
 */
#include "game/settings/FitToScreen.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace Vantoro {

void FitToScreen::OnUpdate() {
    auto* own = sceneObject().GetComponent<engine::UIRect>();
    engine::Transform* parentTransform = transform().parent();
    auto* parent = parentTransform ? parentTransform->sceneObject().GetComponent<engine::UIRect>() : nullptr;
    if (!own || !parent) return;
    const engine::LayoutRect mine = own->rect(), room = parent->rect();
    // A rectangle without a size yet would lead to a division by zero.
    if (mine.width <= 0 || mine.height <= 0) return;
    // The tighter side decides: a card of 800 by 1000 in a room of 1000 by 500 gets the smaller of
    // 940 / 800 and 470 / 1000, so 0.47.
    const float scale = std::clamp(
        std::min(room.width * margin / mine.width, room.height * margin / mine.height), 0.1f, 1.0f);
    transform().SetLocalScale({scale, scale, 1});
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::FitToScreen) {
    type.Field("margin", &Vantoro::FitToScreen::margin);
}
