/*
 * At start, writes an anchored position to the object's UIRect, then deactivates the object if
 * asked to.
 */
#include "game/presentation/UIPositionSetter.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRect.h"

void UIPositionSetter::OnStart() {
    if (auto* rect = GetComponent<engine::UIRect>())
        rect->anchoredPosition =
            SetToVectorZero ? engine::Vector2(0, 0) : engine::Vector2(positionToSet.x, positionToSet.y);
    else
        engine::Log::Warning("UIPositionSetter on '" + sceneObject().name() +
                             "': no interface rectangle to place");
    // Comes after the placement, so an object activated later is already in position. It also
    // applies when there was no rectangle to place.
    if (DisableOnStart) sceneObject().SetActive(false);
}

ENGINE_REFLECT(UIPositionSetter) {
    type.Field("SetToVectorZero", &UIPositionSetter::SetToVectorZero);
    type.Field("DisableOnStart", &UIPositionSetter::DisableOnStart);
    type.Field("positionToSet", &UIPositionSetter::positionToSet);
}
