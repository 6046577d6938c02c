/*
 * Rasterises shapes on the CPU into a float pixel buffer and turns it into bytes at the end. A
 * shape is a function from a position to a signed distance; the drawing passes sample it at pixel
 * centres and convert the distance to coverage. Passes change the buffer in place, so their order
 * matters: a cut removes only what is already painted, and a later fill lies on top. The static
 * distance functions and gradients hold no state and supply the values those passes sample.
 */
#include "engine/ui/SpritePainter.h"

#include "engine/ui/Utf8.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Sizes below 1 become 1, so the buffer has at least one pixel; it starts fully transparent.
SpritePainter::SpritePainter(int width, int height)
    : _w(std::max(1, width)), _h(std::max(1, height)),
      _px(static_cast<size_t>(_w) * static_cast<size_t>(_h), Color(0, 0, 0, 0)) {}

namespace {
// `src` has straight alpha while `dst` is premultiplied, so the source colour is multiplied by `a`
// here. White with alpha 0.5 at coverage 0.5 over an empty pixel gives a = 0.25 and leaves 0.25 in
// all four channels.
void Over(Color& dst, Color src, float coverage) {
    float a = src.a * coverage;
    if (a <= 0) return;
    dst.r = src.r * a + dst.r * (1 - a);
    dst.g = src.g * a + dst.g * (1 - a);
    dst.b = src.b * a + dst.b * (1 - a);
    dst.a = a + dst.a * (1 - a);
}
} // namespace

void SpritePainter::Fill(const Shape& shape, const Paint& paint, const LayoutRect* bounds) {
    int x0 = 0, y0 = 0, x1 = _w, y1 = _h;
    if (bounds) {
        // Bounds round outwards with a pixel to spare, because the soft edge reaches half a pixel
        // past the shape: x from 10.2 to 19.5 scans columns 9 to 20. The clamp keeps indices
        // inside the buffer.
        x0 = std::clamp(static_cast<int>(std::floor(bounds->x)) - 1, 0, _w);
        y0 = std::clamp(static_cast<int>(std::floor(bounds->y)) - 1, 0, _h);
        x1 = std::clamp(static_cast<int>(std::ceil(bounds->xMax())) + 1, 0, _w);
        y1 = std::clamp(static_cast<int>(std::ceil(bounds->yMax())) + 1, 0, _h);
    }
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Vector2 p{x + 0.5f, y + 0.5f};
            float d = shape(p);
            if (d >= 0.5f) continue;
            // The edge ramp is one pixel wide: d = -0.5 or less is full, d = 0 is half, d = 0.25
            // is a quarter.
            float coverage = Mathf::Clamp01(0.5f - d);
            Over(_px[static_cast<size_t>(y * _w + x)], paint(p), coverage);
        }
}

void SpritePainter::Fill(const Shape& shape, Color color, const LayoutRect* bounds) {
    Fill(
        shape, [color](Vector2) { return color; }, bounds);
}

void SpritePainter::Blur(const Shape& shape, Color color, float blur) {
    // Keeps the divisor below above zero.
    blur = std::max(blur, 0.5f);
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) {
            float d = shape({x + 0.5f, y + 0.5f});
            if (d >= blur) continue;
            float t = Mathf::Clamp01(1.0f - d / blur);
            // Smoothstep eases both ends of the fade. Inside the shape t is 1; three quarters of
            // the way out t = 0.25 gives about 0.16.
            Over(_px[static_cast<size_t>(y * _w + x)], color, t * t * (3 - 2 * t));
        }
}

void SpritePainter::Cut(const Shape& shape) {
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) {
            float d = shape({x + 0.5f, y + 0.5f});
            if (d >= 0.5f) continue;
            // The complement of the coverage in Fill, so a cut edge is as soft as a painted one: d
            // = 0 keeps half.
            float keep = 1.0f - Mathf::Clamp01(0.5f - d);
            Color& c = _px[static_cast<size_t>(y * _w + x)];
            c = c * keep;
        }
}

void SpritePainter::Stamp(const Font::Bitmap& b, int x, int y, Color color) {
    for (int row = 0; row < b.height; ++row)
        for (int col = 0; col < b.width; ++col) {
            int px = x + col, py = y + row;
            // A bitmap may hang over the border; only its pixels on the canvas are drawn.
            if (px < 0 || py < 0 || px >= _w || py >= _h) continue;
            float coverage = b.pixels[static_cast<size_t>(row * b.width + col)] / 255.0f;
            Over(_px[static_cast<size_t>(py * _w + px)], color, coverage);
        }
}

// Measures the whole string first to find the left end, then draws glyph by glyph. Advances are
// per unit of size, and no kerning is applied in either pass, so the two agree.
void SpritePainter::Text(const char* text, bool bold, float size, Vector2 center, Color color) {
    const Font& font = Font::Get(bold);
    std::vector<char32_t> cps;
    DecodeUtf8(text, cps);
    float width = 0;
    for (char32_t c : cps)
        width += font.Advance(font.GlyphIndex(c)) * size;
    float pen = center.x - width * 0.5f;
    for (char32_t c : cps) {
        int g = font.GlyphIndex(c);
        Font::Bitmap b = font.Rasterize(g, size);
        // Only the drawn position is rounded. `pen` keeps its fraction, so rounding errors do not
        // add up along the text.
        Stamp(b, static_cast<int>(std::lround(pen)) + b.xoff,
              static_cast<int>(std::lround(center.y)) + b.yoff, color);
        pen += font.Advance(g) * size;
    }
}

// `fn` gets the premultiplied colour and its result is stored as it is, so it must return a
// premultiplied one. Empty pixels are skipped, which means shading cannot paint where nothing was
// drawn.
void SpritePainter::Shade(const std::function<Color(Color, Vector2)>& fn) {
    for (int y = 0; y < _h; ++y)
        for (int x = 0; x < _w; ++x) {
            Color& c = _px[static_cast<size_t>(y * _w + x)];
            if (c.a <= 0) continue;
            c = fn(c, {x + 0.5f, y + 0.5f});
        }
}

std::vector<uint8_t> SpritePainter::ToRGBA8() const {
    std::vector<uint8_t> out(_px.size() * 4);
    for (size_t i = 0; i < _px.size(); ++i) {
        const Color& c = _px[i];
        float a = Mathf::Clamp01(c.a);
        // Colour is limited to alpha because a premultiplied channel cannot exceed it: r = 0.8
        // with a = 0.5 is written as 128, the same byte as the alpha.
        out[i * 4 + 0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, a) * 255.0f + 0.5f);
        out[i * 4 + 1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, a) * 255.0f + 0.5f);
        out[i * 4 + 2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, a) * 255.0f + 0.5f);
        out[i * 4 + 3] = static_cast<uint8_t>(a * 255.0f + 0.5f);
    }
    return out;
}

float SpritePainter::Circle(Vector2 p, Vector2 c, float r) {
    return (p - c).Magnitude() - r;
}

// Distance to the box shrunk by `radius`, less `radius`. With half (10, 5), radius 2 and a point
// 12 to the right of the centre, q = (4, -3) and the result is 4 - 2 = 2. The radius is capped at
// the smaller half size.
float SpritePainter::Box(Vector2 p, Vector2 c, Vector2 half, float radius) {
    radius = std::min({radius, half.x, half.y});
    Vector2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
    Vector2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return outside.Magnitude() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SpritePainter::Segment(Vector2 p, Vector2 a, Vector2 b, float halfWidth) {
    Vector2 pa = p - a, ba = b - a;
    float len = Vector2::Dot(ba, ba);
    // `len` is the squared length. When both ends coincide h is 0, and the shape becomes a dot of
    // radius `halfWidth`.
    float h = len > 0 ? Mathf::Clamp01(Vector2::Dot(pa, ba) / len) : 0.0f;
    return (pa - ba * h).Magnitude() - halfWidth;
}

float SpritePainter::Polygon(Vector2 p, const std::vector<Vector2>& v) {
    // Exact distance to a simple polygon, with the winding test for the sign.
    const size_t n = v.size();
    // Too few points for an area: the huge distance counts as outside, so nothing is painted.
    if (n < 3) return 1e9f;
    float d = Vector2::Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = n - 1; i < n; j = i, ++i) {
        Vector2 e = v[j] - v[i], w = p - v[i];
        float len = Vector2::Dot(e, e);
        Vector2 b = w - e * (len > 0 ? Mathf::Clamp01(Vector2::Dot(w, e) / len) : 0.0f);
        // `d` stays squared through the loop, leaving one square root for the end.
        d = std::min(d, Vector2::Dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Each edge crossed level with `p` on one side flips the sign, so an odd number of
        // crossings means inside. The `>=` and `<` pair counts a vertex shared by two edges once.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

float SpritePainter::Star(Vector2 p, Vector2 c, float outer, float inner, int points, float rotation) {
    points = std::max(points, 3);
    std::vector<Vector2> v;
    v.reserve(static_cast<size_t>(points) * 2);
    for (int i = 0; i < points * 2; ++i) {
        // -90 degrees is straight up because y grows downwards. Tips and notches alternate: five
        // points step by 36 degrees, giving -90, -54, -18 and so on. The outline is rebuilt on
        // each call, hence for each pixel sampled.
        float a = (rotation - 90.0f + i * 180.0f / points) * Mathf::Deg2Rad;
        float r = i % 2 == 0 ? outer : inner;
        v.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return Polygon(p, v);
}

float SpritePainter::Ring(Vector2 p, Vector2 c, float r, float halfWidth) {
    return std::fabs((p - c).Magnitude() - r) - halfWidth;
}

float SpritePainter::Arc(Vector2 p, Vector2 c, float r, float halfWidth, float startDeg, float sweepDeg) {
    Vector2 d = p - c;
    float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    // Angle past the start, wrapped into one turn: a point at 10 degrees with a start of 270 gives
    // 100, inside a sweep of 120.
    float rel = Mathf::Repeat(a - startDeg, 360.0f);
    if (rel <= sweepDeg) return std::fabs(d.Magnitude() - r) - halfWidth;
    auto endPoint = [&](float deg) {
        float rad = deg * Mathf::Deg2Rad;
        return Vector2{c.x + std::cos(rad) * r, c.y + std::sin(rad) * r};
    };
    // Outside the sweep the nearer end point decides, which makes the round caps.
    float d0 = (p - endPoint(startDeg)).Magnitude(), d1 = (p - endPoint(startDeg + sweepDeg)).Magnitude();
    return std::min(d0, d1) - halfWidth;
}

// The colours and rows are captured by value, so the paint can outlive this call. An empty or
// reversed row range gives `top` throughout.
SpritePainter::Paint SpritePainter::Vertical(Color top, Color bottom, float y0, float y1) {
    return [=](Vector2 p) { return Color::Lerp(top, bottom, y1 > y0 ? (p.y - y0) / (y1 - y0) : 0.0f); };
}

// A radius of zero or less gives `outer` everywhere.
SpritePainter::Paint SpritePainter::Radial(Color inner, Color outer, Vector2 center, float radius) {
    return [=](Vector2 p) {
        return Color::Lerp(inner, outer, radius > 0 ? (p - center).Magnitude() / radius : 1.0f);
    };
}

} // namespace engine
