/*
 * Finds the outermost canvas above a rectangle, then either queues it with the UI system or lays
 * it out on the spot.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace engine {

Canvas* LayoutRebuilder::RootCanvasOf(const UIRect& rect) {
    Canvas* root = nullptr;
    // No early exit: the last match on the way up is the outermost canvas, so nested ones are
    // passed over.
    for (Transform* t = &rect.transform(); t; t = t->parent())
        if (auto* c = t->sceneObject().GetComponent<Canvas>(); c && !c->IsDestroying()) root = c;
    return root;
}

void LayoutRebuilder::MarkLayoutForRebuild(UIRect& rect) {
    if (Canvas* c = RootCanvasOf(rect)) UISystem::Get().RequestLayout(c);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(UIRect& rect) {
    if (Canvas* c = RootCanvasOf(rect)) c->UpdateLayout();
}

} // namespace engine
