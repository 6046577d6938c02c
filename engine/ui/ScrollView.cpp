/*
 * Scrolls a content rectangle behind a viewport by writing its anchoredPosition. Drag events place
 * the content from positions recorded when the drag began; OnAfterUpdate runs the spring or glide
 * while no drag is on, measures the speed while one is, and raises valueChanged. Bounds supplies
 * both rectangles in canvas units, and CalculateOffset tells how far a proposed move has to be
 * corrected. Canvas distances are divided by ParentScale before they are added to
 * anchoredPosition.
 */
#include "engine/ui/ScrollView.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UIRect.h"

#include <cmath>

namespace engine {

UIRect* ScrollView::Viewport() const {
    if (UIRect* v = viewport.Get()) return v;
    return GetComponent<UIRect>();
}

void ScrollView::OnCreate() {
    UIBehaviour::OnCreate();
    if (UIRect* v = Viewport(); v && !v->GetComponent<RectMask>() && !v->sceneObject().IsDestroying())
        v->sceneObject().AddComponent<RectMask>();
}

void ScrollView::OnDisable() {
    _dragging = false;
    _velocity = {};
}

// A missing parent rectangle or a scale near zero counts as 1, so callers can divide by the
// result.
Vector2 ScrollView::ParentScale() const {
    UIRect* c = content.Get();
    Transform* p = c ? c->transform().parent() : nullptr;
    UIRect* pr = p ? p->sceneObject().GetComponent<UIRect>() : nullptr;
    Vector2 s = pr ? pr->worldScale() : Vector2{1, 1};
    return {std::fabs(s.x) > 1e-6f ? s.x : 1.0f, std::fabs(s.y) > 1e-6f ? s.y : 1.0f};
}

bool ScrollView::Bounds(LayoutRect& view, LayoutRect& bounds) const {
    UIRect* c = content.Get();
    UIRect* v = Viewport();
    if (!c || !v || !c->IsLaidOut() || !v->IsLaidOut()) return false;
    view = v->canvasRect();
    bounds = c->CanvasRectNow();
    // Content smaller than the view behaves as if as large, placed by its pivot.
    for (int axis = 0; axis < 2; ++axis) {
        float viewSize = axis ? view.height : view.width;
        float size = axis ? bounds.height : bounds.width;
        float excess = viewSize - size;
        if (excess <= 0) continue;
        float pivot = axis ? c->pivot.y : c->pivot.x;
        // Content 60 wide at x 0 in a view of 100 gets the bounds 0..100 with pivot 0 and -40..60
        // with pivot 1: the edge at the pivot stays put.
        float centre = (axis ? bounds.y : bounds.x) + size * 0.5f - excess * (pivot - 0.5f);
        (axis ? bounds.y : bounds.x) = centre - viewSize * 0.5f;
        (axis ? bounds.height : bounds.width) = viewSize;
    }
    return true;
}

// `delta` is a proposed move in canvas units; the result is what to add to it to bring the content
// back within its limits. With the view at 0..100, content at 0..300 and delta.x 20, minOffset is
// -20, which cancels the move. Zero means no correction, or no bounds yet.
Vector2 ScrollView::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == ScrollMovementType::Unrestricted) return offset;
    LayoutRect view, b;
    if (!Bounds(view, b)) return offset;
    if (horizontal) {
        float minOffset = view.xMin() - (b.xMin() + delta.x);
        float maxOffset = view.xMax() - (b.xMax() + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.yMin() - (b.yMin() + delta.y);
        float maxOffset = view.yMax() - (b.yMax() + delta.y);
        if (maxOffset > 0.001f) // the top end wins when the content is short
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

float ScrollView::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // Grows ever more slowly and stays below viewSize: 100 over in a view of 100 gives about 35.
    return (1 - 1 / ((std::fabs(over) * 0.55f / viewSize) + 1)) * viewSize * Mathf::Sign(over);
}

void ScrollView::SetContentPosition(Vector2 p) {
    UIRect* c = content.Get();
    if (!c) return;
    // An axis that does not scroll keeps its position, whatever the caller worked out.
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->anchoredPosition = p;
}

void ScrollView::OnInitializePotentialDrag(const PointerEventData&) {
    // Stops a glide even if no drag follows.
    _velocity = {};
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
    UIRect* c = content.Get();
    UIRect* v = Viewport();
    if (!c || !v || !IsActiveAndEnabled()) return;
    // From where the finger went down, so the content stays under it (the drag threshold is not lost).
    _pointerStart = e.pressPosition / (v->pixelScale() > 0 ? v->pixelScale() : 1.0f);
    _contentStart = c->anchoredPosition;
    _dragging = true;
}

void ScrollView::OnDrag(const PointerEventData& e) {
    UIRect* c = content.Get();
    UIRect* v = Viewport();
    if (!_dragging || !c || !v) return;
    Vector2 s = ParentScale();
    Vector2 pointer = e.position / (v->pixelScale() > 0 ? v->pixelScale() : 1.0f);
    Vector2 d = pointer - _pointerStart;
    Vector2 position = _contentStart + Vector2{d.x / s.x, d.y / s.y};
    Vector2 moved = position - c->anchoredPosition;
    Vector2 offset = CalculateOffset({moved.x * s.x, moved.y * s.y});
    position += Vector2{offset.x / s.x, offset.y / s.y};
    // The content is back on its limit here; the damped part of the overshoot is then given back.
    // Pulled 100 past the end of a view of 100, it shows about 35 past it.
    if (movementType == ScrollMovementType::Elastic) {
        LayoutRect view, b;
        if (Bounds(view, b)) {
            if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width) / s.x;
            if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height) / s.y;
        }
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    // The velocity is kept, so the glide starts from the speed measured during the drag.
    _dragging = false;
}

void ScrollView::OnAfterUpdate() {
    UIRect* c = content.Get();
    if (!c) return;
    const float dt = Time::unscaledDeltaTime();
    // The speed measured below divides by dt.
    if (dt > 0) {
        Vector2 s = ParentScale();
        Vector2 offset = CalculateOffset({});
        if (!_dragging && (offset != Vector2::zero() || _velocity != Vector2::zero())) {
            Vector2 position = c->anchoredPosition;
            for (int axis = 0; axis < 2; ++axis) {
                float& pos = axis ? position.y : position.x;
                float& vel = axis ? _velocity.y : _velocity.x;
                float off = (axis ? offset.y : offset.x) / (axis ? s.y : s.x);
                // Past an end the spring takes over, starting from the current speed; within the
                // limits Elastic content glides like the other types.
                if (movementType == ScrollMovementType::Elastic && off != 0) {
                    float speed = vel;
                    pos = Mathf::SmoothDamp(pos, pos + off, speed, elasticity, dt);
                    if (std::fabs(speed) < 1) speed = 0;
                    vel = speed;
                } else if (inertia) {
                    // The power of dt makes the slowdown independent of the frame rate: at 0.135,
                    // half a second leaves about 0.37 of the speed, and a second half leaves
                    // 0.135.
                    vel *= std::pow(decelerationRate, dt);
                    // The decay alone would never reach zero, so a speed under 1 is cut to end the
                    // movement.
                    if (std::fabs(vel) < 1) vel = 0;
                    pos += vel * dt;
                } else {
                    vel = 0;
                }
            }
            // This step may have overrun an end, so the move is corrected before it is written.
            if (movementType == ScrollMovementType::Clamped) {
                Vector2 moved = position - c->anchoredPosition;
                Vector2 o = CalculateOffset({moved.x * s.x, moved.y * s.y});
                position += Vector2{o.x / s.x, o.y / s.y};
            }
            SetContentPosition(position);
        }
        // Needs the position from the previous call, so it must come before _prevPosition is
        // updated. The blend evens out jumps: at dt 0.02 a fifth of the new speed is taken in.
        if (_dragging && inertia && _hasPrev) {
            Vector2 fresh = (c->anchoredPosition - _prevPosition) / dt;
            _velocity = Vector2::Lerp(_velocity, fresh, dt * 10);
        }
    }
    // Comparing positions also catches moves made outside this method, by a drag or a setter; the
    // first call only records where the content is.
    if (!_hasPrev || c->anchoredPosition != _prevPosition) {
        bool notify = _hasPrev;
        _prevPosition = c->anchoredPosition;
        _hasPrev = true;
        if (notify) valueChanged.Invoke(normalizedPosition());
    }
}

Vector2 ScrollView::normalizedPosition() const {
    LayoutRect view, b;
    if (!Bounds(view, b)) return {};
    auto axisPos = [](float viewMin, float contentMin, float viewSize, float contentSize) {
        // With no scroll range to divide by, the answer is one end or the other.
        if (contentSize - viewSize <= 0.001f) return viewMin > contentMin ? 1.0f : 0.0f;
        return (viewMin - contentMin) / (contentSize - viewSize);
    };
    return {axisPos(view.x, b.x, view.width, b.width), axisPos(view.y, b.y, view.height, b.height)};
}

void ScrollView::SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollView::SetVerticalNormalizedPosition(float t) {
    LayoutRect view, b;
    UIRect* c = content.Get();
    if (!c || !Bounds(view, b)) return;
    // Where the content's lower edge has to be: view at 0 and 100 high, content 300 high, t 0.5
    // gives -100, leaving 100 hidden below and 100 above.
    float target = view.y - Mathf::Clamp01(t) * (b.height - view.height);
    c->anchoredPosition.y += (target - b.y) / ParentScale().y;
    _velocity.y = 0;
}

void ScrollView::SetHorizontalNormalizedPosition(float t) {
    LayoutRect view, b;
    UIRect* c = content.Get();
    if (!c || !Bounds(view, b)) return;
    float target = view.x - Mathf::Clamp01(t) * (b.width - view.width);
    c->anchoredPosition.x += (target - b.x) / ParentScale().x;
    _velocity.x = 0;
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::ScrollMovementType);

ENGINE_REFLECT(engine::ScrollView) {
    using engine::ScrollView;
    type.Field("content", &ScrollView::content);
    type.Field("viewport", &ScrollView::viewport);
    type.Field("horizontal", &ScrollView::horizontal);
    type.Field("vertical", &ScrollView::vertical);
    type.Field("movementType", &ScrollView::movementType);
    type.Field("elasticity", &ScrollView::elasticity);
    type.Field("inertia", &ScrollView::inertia);
    type.Field("decelerationRate", &ScrollView::decelerationRate);
    type.Operation("StopMovement", &ScrollView::StopMovement);
    type.Operation("SetVerticalNormalizedPosition", &ScrollView::SetVerticalNormalizedPosition);
    type.Operation("SetHorizontalNormalizedPosition", &ScrollView::SetHorizontalNormalizedPosition);
}
