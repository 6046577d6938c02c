/*
 * Finds the UIRect an interface object needs, or adds one, and calls UISystem::Invalidate when a
 * component goes.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace engine {

UIRect* UIBehaviour::uiRect() {
    if (auto* r = GetComponent<UIRect>()) return r;
    // No rectangle is added to a dying object, so callers get null here.
    if (sceneObject().IsDestroying()) return nullptr;
    return sceneObject().AddComponent<UIRect>();
}

UIBehaviour::~UIBehaviour() {
    UISystem::Invalidate(); // layout nodes may point at this component
}

void UIBehaviour::OnCreate() {
    uiRect();
}

} // namespace engine
