#pragma once

#include "engine/core/Vector2.h"

#include <algorithm>

namespace engine {

/// An axis-aligned rectangle: x, y is its lower-left corner (y grows upwards, as on the screen).
struct LayoutRect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr LayoutRect() = default;
    constexpr LayoutRect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    static LayoutRect FromMinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 min() const { return {x, y}; }
    Vector2 max() const { return {x + width, y + height}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// Edges count as inside on the lower-left and outside on the upper-right, so neighbours never share a
    /// point.
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    bool Overlaps(const LayoutRect& o) const {
        return o.x < xMax() && o.xMax() > x && o.y < yMax() && o.yMax() > y;
    }
    /// The common part; empty (zero size) when they do not overlap.
    LayoutRect Intersect(const LayoutRect& o) const {
        float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        float x1 = std::min(xMax(), o.xMax()), y1 = std::min(yMax(), o.yMax());
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    bool operator==(const LayoutRect& o) const {
        return Mathf::Abs(x - o.x) < 1e-3f && Mathf::Abs(y - o.y) < 1e-3f &&
               Mathf::Abs(width - o.width) < 1e-3f && Mathf::Abs(height - o.height) < 1e-3f;
    }
};

} // namespace engine
