#pragma once

#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/ui/LayoutRect.h"

namespace engine {

class Canvas;

ENGINE_ENUM(RectEdge, Left, Right, Bottom, Top);

/// The rectangle of an interface object, anchored to its parent's. Anchors are fractions of the parent's
/// rectangle; when both anchors of an axis are equal the size on that axis is `sizeDelta`, otherwise the
/// rectangle stretches between them and `sizeDelta` is added. `anchoredPosition` moves the pivot from its
/// anchored place. The object's transform scale (x, y) scales it and its children about the pivot.
/// Sizes and positions are canvas units (the reference resolution's pixels); rectangles are worked out by
/// the canvas' layout pass (each frame, and on demand).
class UIRect final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    /// The rectangle in canvas units, lower-left origin, as of the last layout pass.
    LayoutRect canvasRect() const { return _canvasRect; }
    /// The rectangle in screen pixels.
    LayoutRect screenRect() const;
    /// The rectangle in its own units relative to its pivot (x = -pivot.x * width ...).
    LayoutRect rect() const;
    float width() const { return _local.width; }
    float height() const { return _local.height; }
    /// The canvas it was last laid out under (null before that or when it is not under one).
    Canvas* canvas() const;
    /// True once a layout pass placed it (under a canvas that still exists).
    bool IsLaidOut() const;
    /// Scale from its own units to canvas units (its and its parents' transform scales).
    Vector2 worldScale() const { return _scale; }
    /// The rectangle in the units its graphic draws in (its parent's, before its own scale).
    LayoutRect localRect() const { return _local; }
    /// A point of localRect()'s space in canvas units.
    Vector2 LocalToCanvas(Vector2 p) const {
        return {p.x * _scale.x + _offset.x, p.y * _scale.y + _offset.y};
    }
    /// Screen pixels per canvas unit of its canvas.
    float pixelScale() const { return _pixelScale; }

    /// Screen pixels to its own units relative to the pivot (the space of rect()).
    Vector2 ScreenToLocal(Vector2 screenPoint) const;
    bool ContainsScreenPoint(Vector2 screenPoint) const { return screenRect().Contains(screenPoint); }
    /// The canvas rectangle from the current fields and the parent's last layout (content moved between
    /// layout passes, as scroll views do).
    LayoutRect CanvasRectNow() const;

    /// Offsets of the lower-left and upper-right corners from their anchors.
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);
    /// Makes the size on `axis` (0 = x, 1 = y) `size`, keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);
    /// Anchors to one edge of the parent, `inset` from it, with `size` along that axis.
    void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
    /// Anchors to the parent's four corners with no offsets (fills the parent).
    void Stretch();

    /// Layout values of the last pass along `axis`: minimum, preferred and flexible sizes.
    float minSize(int axis) const { return _min[axis]; }
    float preferredSize(int axis) const { return _pref[axis]; }
    float flexibleSize(int axis) const { return _flex[axis]; }
    /// Size along `axis` while a layout pass runs (final once the pass has set that axis).
    float layoutSize(int axis) const { return _size[axis]; }
    void SetLayoutSize(int axis, float size) { _size[axis] = size; }

    ~UIRect() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class UILayoutPass;
    LayoutRect _local;             // in the parent's units, before this object's own scale
    Vector2 _scale{1, 1}, _offset; // own units -> canvas units: p * _scale + _offset
    LayoutRect _canvasRect;
    Ref<Canvas> _canvas;
    float _pixelScale = 1; // screen pixels per canvas unit
    float _min[2] = {0, 0}, _pref[2] = {0, 0}, _flex[2] = {0, 0}, _size[2] = {0, 0};
};

} // namespace engine
