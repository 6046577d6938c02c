/*
 * Moves a rectangle between two placements as its parent turns from tall to wide and back. The
 * upright one is read from the rectangle itself in OnCreate(), the landscape one comes from the
 * fields; OnUpdate() writes a placement only when the orientation has changed.
 */
#include "game/settings/OrientationLayout.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/UIRect.h"

namespace Vantoro {

namespace {
// A square parent, one without height or one without a UIRect counts as upright, so the authored
// placement is the fallback.
bool WiderThanTall(engine::Transform& t) {
    engine::Transform* parent = t.parent();
    auto* rect = parent ? parent->sceneObject().GetComponent<engine::UIRect>() : nullptr;
    if (!rect) return false;
    const engine::LayoutRect r = rect->rect();
    return r.width > r.height && r.height > 0;
}
} // namespace

void OrientationLayout::OnCreate() {
    auto* own = GetComponent<engine::UIRect>();
    if (!own) return;
    // Has to be read before the first Apply(), which overwrites these same values. One scale is
    // enough, since x stands for y too.
    _portrait = {own->anchorMin,        own->anchorMax, own->pivot,
                 own->anchoredPosition, own->sizeDelta, transform().localScale().x};
    _captured = true;
}

void OrientationLayout::OnUpdate() {
    // Without a captured placement there would be nothing to return to, so such an object is left
    // alone.
    if (!_captured) return;
    const bool landscape = WiderThanTall(transform());
    // Between two turns nothing is written, so changes made to the rectangle elsewhere last until
    // the next turn.
    if (landscape == _landscape) return;
    _landscape = landscape;
    Apply(landscape ? Placement{landscapeAnchorMin, landscapeAnchorMax, landscapePivot,
                                landscapeAnchoredPosition, landscapeSizeDelta, landscapeScale}
                    : _portrait);
}

void OrientationLayout::Apply(const Placement& p) {
    auto* own = GetComponent<engine::UIRect>();
    if (!own) return;
    own->anchorMin = p.anchorMin;
    own->anchorMax = p.anchorMax;
    own->pivot = p.pivot;
    own->anchoredPosition = p.anchoredPosition;
    own->sizeDelta = p.sizeDelta;
    transform().SetLocalScale({p.scale, p.scale, 1});
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::OrientationLayout) {
    using Vantoro::OrientationLayout;
    type.Field("landscapeAnchorMin", &OrientationLayout::landscapeAnchorMin);
    type.Field("landscapeAnchorMax", &OrientationLayout::landscapeAnchorMax);
    type.Field("landscapePivot", &OrientationLayout::landscapePivot);
    type.Field("landscapeAnchoredPosition", &OrientationLayout::landscapeAnchoredPosition);
    type.Field("landscapeSizeDelta", &OrientationLayout::landscapeSizeDelta);
    type.Field("landscapeScale", &OrientationLayout::landscapeScale);
}
