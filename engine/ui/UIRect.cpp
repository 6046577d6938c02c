/*
 * Turns an interface object's anchored fields into rectangles and points in local, canvas and
 * screen units. The layout pass stores _local, _scale, _offset and _pixelScale, and most getters
 * only read these, so they answer as of the last pass. CanvasRectNow instead works from the
 * current fields over the parent's stored layout. The setters write just the public anchor,
 * position and size fields, so the stored rectangles keep their old values until a pass runs
 * again.
 */
#include "engine/ui/UIRect.h"

#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"

namespace engine {

// Objects switched on or off, or gone: the next hit test lays the canvases out first.
UIRect::~UIRect() {
    UISystem::Invalidate();
}
void UIRect::OnEnable() {
    UISystem::Invalidate();
}
void UIRect::OnDisable() {
    UISystem::Invalidate();
}

Canvas* UIRect::canvas() const {
    return _canvas.Get();
}

bool UIRect::IsLaidOut() const {
    return _canvas.Get() != nullptr;
}

LayoutRect UIRect::screenRect() const {
    LayoutRect r = _canvasRect;
    return {r.x * _pixelScale, r.y * _pixelScale, r.width * _pixelScale, r.height * _pixelScale};
}

LayoutRect UIRect::rect() const {
    // The pivot is the origin: 200 x 100 with pivot (0.5, 0) starts at x = -100, y = 0.
    return {-pivot.x * _local.width, -pivot.y * _local.height, _local.width, _local.height};
}

Vector2 UIRect::ScreenToLocal(Vector2 p) const {
    // Undoes the layout mapping backwards: pixels to canvas units, then out of _offset and _scale,
    // then relative to the pivot. With pixel scale 2, _scale 1, no offset and the pivot at (50,
    // 50), pixel (200, 100) becomes (50, 0).
    Vector2 c = p / (_pixelScale > 0 ? _pixelScale : 1.0f);
    // An axis scaled to zero cannot be inverted, so it yields 0 instead of dividing by zero.
    Vector2 own{_scale.x != 0 ? (c.x - _offset.x) / _scale.x : 0,
                _scale.y != 0 ? (c.y - _offset.y) / _scale.y : 0};
    Vector2 pivotPos{_local.x + _local.width * pivot.x, _local.y + _local.height * pivot.y};
    return own - pivotPos;
}

LayoutRect UIRect::CanvasRectNow() const {
    Transform* parentT = transform().parent();
    UIRect* parent = parentT ? parentT->sceneObject().GetComponent<UIRect>() : nullptr;
    // Without a laid-out parent there is nothing to anchor to, so the last pass's answer stands.
    if (!parent || !parent->IsLaidOut()) return _canvasRect;
    const LayoutRect& p = parent->_local;
    Vector2 amin{p.x + p.width * anchorMin.x, p.y + p.height * anchorMin.y};
    Vector2 amax{p.x + p.width * anchorMax.x, p.y + p.height * anchorMax.y};
    // A parent 400 wide at x = 0 with anchors 0.25 and 0.75 gives 100 to 300; sizeDelta 20 makes
    // the size 220, and a centred pivot puts lo at 90 and hi at 310.
    Vector2 size = (amax - amin) + sizeDelta;
    Vector2 pivotPos{amin.x + (amax.x - amin.x) * pivot.x + anchoredPosition.x,
                     amin.y + (amax.y - amin.y) * pivot.y + anchoredPosition.y};
    Vector2 lo{pivotPos.x - size.x * pivot.x, pivotPos.y - size.y * pivot.y};
    Vector2 hi = lo + size;
    // Own scale about the pivot, then the parent's mapping to canvas units.
    Vector3 s = transform().localScale();
    auto map = [&](Vector2 q) {
        Vector2 scaled{pivotPos.x + (q.x - pivotPos.x) * s.x, pivotPos.y + (q.y - pivotPos.y) * s.y};
        return Vector2{scaled.x * parent->_scale.x + parent->_offset.x,
                       scaled.y * parent->_scale.y + parent->_offset.y};
    };
    Vector2 a = map(lo), b = map(hi);
    // A negative scale swaps the mapped corners, so minimum and maximum are picked again on each
    // axis.
    return LayoutRect::FromMinMax({std::min(a.x, b.x), std::min(a.y, b.y)},
                                  {std::max(a.x, b.x), std::max(a.y, b.y)});
}

Vector2 UIRect::offsetMin() const {
    return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 UIRect::offsetMax() const {
    return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
            anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void UIRect::SetOffsetMin(Vector2 v) {
    // Moves only the lower-left corner: the size shrinks by the offset while the pivot moves by
    // its (1 - pivot) share, which leaves offsetMax() unchanged.
    Vector2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Vector2{offset.x * (1 - pivot.x), offset.y * (1 - pivot.y)};
}

void UIRect::SetOffsetMax(Vector2 v) {
    // The mirror case: moving the pivot by its own share of the growth leaves offsetMin()
    // unchanged.
    Vector2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Vector2{offset.x * pivot.x, offset.y * pivot.y};
}

void UIRect::SetSizeWithCurrentAnchors(int axis, float size) {
    axis = axis ? 1 : 0;
    float parentSize = 0;
    if (Transform* pt = transform().parent())
        if (auto* p = pt->sceneObject().GetComponent<UIRect>())
            parentSize = axis ? p->_local.height : p->_local.width;
    // The anchors already supply parentSize * anchorSpan, and sizeDelta is the rest: 300 wanted in
    // a parent 400 wide with span 0.5 gives 100. Without a parent rectangle, sizeDelta is the
    // whole size.
    float anchorSpan = axis ? anchorMax.y - anchorMin.y : anchorMax.x - anchorMin.x;
    (axis ? sizeDelta.y : sizeDelta.x) = size - parentSize * anchorSpan;
}

void UIRect::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
    int axis = edge == RectEdge::Top || edge == RectEdge::Bottom ? 1 : 0;
    bool end = edge == RectEdge::Top || edge == RectEdge::Right;
    float anchor = end ? 1.0f : 0.0f;
    float& amin = axis ? anchorMin.y : anchorMin.x;
    float& amax = axis ? anchorMax.y : anchorMax.x;
    // With both anchors on the edge the span is zero, so sizeDelta is exactly the size.
    amin = amax = anchor;
    (axis ? sizeDelta.y : sizeDelta.x) = size;
    // Places the pivot inwards from the edge: inset 10, size 100 and pivot 0.5 give 60 from the
    // left, -60 from the right.
    float p = axis ? pivot.y : pivot.x;
    (axis ? anchoredPosition.y : anchoredPosition.x) = end ? -inset - size * (1 - p) : inset + size * p;
}

void UIRect::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

} // namespace engine

ENGINE_REFLECT(engine::UIRect) {
    using engine::UIRect;
    type.Field("anchorMin", &UIRect::anchorMin);
    type.Field("anchorMax", &UIRect::anchorMax);
    type.Field("pivot", &UIRect::pivot);
    type.Field("anchoredPosition", &UIRect::anchoredPosition);
    type.Field("sizeDelta", &UIRect::sizeDelta);
}

ENGINE_REFLECT_ENUM(engine::RectEdge);
