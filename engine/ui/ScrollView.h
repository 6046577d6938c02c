#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/LayoutRect.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

class UIRect;

ENGINE_ENUM(ScrollMovementType,
            Unrestricted, // the content may go anywhere
            Elastic,      // it may be pulled past its ends and springs back
            Clamped       // it stops at its ends
);

/// A viewport onto larger content: dragging moves the content (horizontally, vertically or both); on
/// release it glides on and slows down (inertia, `decelerationRate` of the speed left after a second),
/// and Elastic content pulled past an end springs back in about `elasticity` seconds. The viewport (or
/// the scroll view itself) clips its children: a RectMask is added to it when missing.
class ScrollView : public UIBehaviour {
public:
    Ref<UIRect> content;
    Ref<UIRect> viewport; // default: the scroll view's own rectangle
    bool horizontal = true;
    bool vertical = true;
    ScrollMovementType movementType = ScrollMovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    /// The normalized position after each change.
    Event<Vector2> valueChanged;

    ScrollView() : UIBehaviour(0) {}

    /// Content speed in its parent's units per second.
    Vector2 velocity() const { return _velocity; }
    void SetVelocity(Vector2 v) { _velocity = v; }
    void StopMovement() { _velocity = {}; }
    bool IsDragging() const { return _dragging; }
    /// 0..1 per axis: 0 shows the content's left / bottom end, 1 its right / top end.
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float x);

    bool HandlesDrag() const override { return true; }
    void OnInitializePotentialDrag(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnCreate() override;
    void OnDisable() override;
    void OnAfterUpdate() override;

private:
    UIRect* Viewport() const;
    bool Bounds(LayoutRect& view, LayoutRect& content) const;
    Vector2 CalculateOffset(Vector2 delta) const;
    Vector2 ParentScale() const;
    void SetContentPosition(Vector2 anchored);
    static float RubberDelta(float overStretching, float viewSize);

    bool _dragging = false;
    Vector2 _pointerStart, _contentStart, _velocity, _prevPosition;
    bool _hasPrev = false;
};

} // namespace engine
