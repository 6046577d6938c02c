#pragma once

#include "engine/core/Color.h"
#include "engine/ui/Font.h"
#include "engine/ui/LayoutRect.h"

#include <functional>
#include <vector>

namespace engine {

/// Paints sprites from shapes given as signed distances (pixels, negative inside), with anti-aliased
/// edges. Pixel centres are at (x + 0.5, y + 0.5), y grows downwards (row 0 is the top row). Colours
/// are composed "over" what is there; the result is premultiplied RGBA.
class SpritePainter {
public:
    using Shape = std::function<float(Vector2)>;
    using Paint = std::function<Color(Vector2)>;

    SpritePainter(int width, int height);
    int width() const { return _w; }
    int height() const { return _h; }

    /// Paints the inside of `shape`; `bounds` (pixels) limits the work when given.
    void Fill(const Shape& shape, const Paint& paint, const LayoutRect* bounds = nullptr);
    void Fill(const Shape& shape, Color color, const LayoutRect* bounds = nullptr);
    /// A soft halo: `color` at the shape's edge fading to nothing `blur` pixels away (inside is full).
    void Blur(const Shape& shape, Color color, float blur);
    /// Clears what `shape` covers.
    void Cut(const Shape& shape);
    /// Lays a coverage bitmap (a glyph) in one colour with its top-left corner at (x, y).
    void Stamp(const Font::Bitmap& bitmap, int x, int y, Color color);
    /// Writes `text` in one face and size with its baseline centred at `center`.
    void Text(const char* text, bool bold, float pixelSize, Vector2 center, Color color);
    /// Makes the colours at each pixel `fn(colour, position)` (shading passes).
    void Shade(const std::function<Color(Color, Vector2)>& fn);

    std::vector<uint8_t> ToRGBA8() const;

    static float Circle(Vector2 p, Vector2 center, float radius);
    /// A box of half size `half`, corners rounded by `radius`.
    static float Box(Vector2 p, Vector2 center, Vector2 half, float radius);
    static float Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth);
    static float Polygon(Vector2 p, const std::vector<Vector2>& points);
    /// A star of `points` tips; `rotation` in degrees turns the first tip from straight up.
    static float Star(Vector2 p, Vector2 center, float outer, float inner, int points, float rotation = 0);
    static float Ring(Vector2 p, Vector2 center, float radius, float halfWidth);
    /// Part of a ring from `startDeg` over `sweepDeg` (angles clockwise on screen from the +x axis), round
    /// ends.
    static float Arc(Vector2 p, Vector2 center, float radius, float halfWidth, float startDeg,
                     float sweepDeg);

    /// A vertical gradient between two colours over rows y0..y1.
    static Paint Vertical(Color top, Color bottom, float y0, float y1);
    /// A radial gradient from `inner` at `center` to `outer` at `radius`.
    static Paint Radial(Color inner, Color outer, Vector2 center, float radius);

private:
    int _w, _h;
    std::vector<Color> _px; // premultiplied
};

} // namespace engine
