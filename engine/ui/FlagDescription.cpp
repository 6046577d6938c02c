/*
 * Paints a flag from its description and builds the text key that identifies it. Paint lays one
 * shape over another on a SpritePainter, so the order of the Fill calls decides what covers what;
 * shading and the rounded cut come last and act on the finished picture. Shapes are given as
 * signed distances in pixels, negative inside, with y growing downwards.
 */
#include "engine/ui/FlagDescription.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/SpritePainter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::string C(Color c) {
    return fmt::format("{:.3f},{:.3f},{:.3f},{:.3f}", c.r, c.g, c.b, c.a);
}
} // namespace

// Numbers are rounded to three decimals, so smaller differences may not show in the key. A new
// field that Paint reads has to be added here too, or flags that differ only in it would get the
// same key.
std::string FlagDescription::Key() const {
    std::string k = fmt::format("{:.3f}|{}|", aspect, static_cast<int>(stripes));
    for (const Color& c : colors)
        k += C(c) + ";";
    k += "|";
    for (float w : weights)
        k += fmt::format("{:.3f};", w);
    k += fmt::format(
        "|{}|{:.3f}|{}|{:.3f},{:.3f}|{}|{}|{:.3f}|{}|{:.3f}|{}|{:.3f}|{:.3f},{:.3f}|{}|{:.3f}|{:.3f},{:.3f}",
        C(triangleColor), triangleDepth, C(cantonColor), cantonSize.x, cantonSize.y, static_cast<int>(cross),
        C(crossColor), crossWidth, C(crossBorderColor), crossBorderWidth, C(discColor), discRadius,
        discOffset.x, discOffset.y, C(starColor), starRadius, starOffset.x, starOffset.y);
    return k;
}

std::vector<uint8_t> FlagDescription::Paint(int w, int h) const {
    SpritePainter p(w, h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    using SP = SpritePainter;

    // Stripes, each pixel mixed from the stripes it overlaps so the edges stay smooth.
    std::vector<Color> cols = colors.empty() ? std::vector<Color>{Color::white()} : colors;
    // Stripe edges as fractions of the span, one more than there are stripes: weights 2, 1, 1 give
    // 0, 0.5, 0.75, 1. A missing, zero or negative weight counts as 1 in both loops; they must
    // agree for the last edge to come to 1.
    std::vector<float> bounds{0};
    float total = 0;
    for (size_t i = 0; i < cols.size(); ++i)
        total += i < weights.size() && weights[i] > 0 ? weights[i] : 1.0f;
    float acc = 0;
    for (size_t i = 0; i < cols.size(); ++i) {
        acc += i < weights.size() && weights[i] > 0 ? weights[i] : 1.0f;
        bounds.push_back(acc / total);
    }
    const bool vertical = stripes == FlagStripes::Vertical;
    const float span = vertical ? W : H;
    // A distance of -1 everywhere makes the fill cover the whole picture.
    p.Fill([](Vector2) { return -1.0f; },
           [&](Vector2 q) {
               // The pixel reaches half a unit to each side of q. With three equal stripes over 10
               // pixels the first edge is at 3.33, so the pixel from 3 to 4 takes 0.33 of the
               // first colour and 0.67 of the second.
               float lo = (vertical ? q.x : q.y) - 0.5f, hi = lo + 1.0f;
               Color c(0, 0, 0, 0);
               for (size_t i = 0; i < cols.size(); ++i) {
                   float a = bounds[i] * span, b = bounds[i + 1] * span;
                   float overlap = std::max(0.0f, std::min(hi, b) - std::max(lo, a));
                   c = c + cols[i] * overlap;
               }
               return c;
           });

    if (triangleDepth > 0)
        p.Fill(
            [&](Vector2 q) {
                // The hoist corners lie one pixel outside the picture, which keeps the triangle's
                // soft edge out of view there. A depth of 0.4 on a width of 150 puts the tip at x
                // = 60.
                return SP::Polygon(q, {{-1, -1}, {triangleDepth * W, H * 0.5f}, {-1, H + 1}});
            },
            triangleColor);
    if (cantonSize.x > 0 && cantonSize.y > 0) {
        // The extra half pixel here and the shift of the centre by one below make the box run from
        // -1 to exactly the canton's size: for 60 pixels, half is 30.5 and the centre 29.5, so it
        // spans -1 to 60.
        Vector2 half{cantonSize.x * W * 0.5f + 0.5f, cantonSize.y * H * 0.5f + 0.5f};
        p.Fill([&](Vector2 q) { return SP::Box(q, half - Vector2(1, 1), half, 0); }, cantonColor);
    }
    if (cross != FlagCross::None) {
        float cx = cross == FlagCross::Nordic ? W * 0.375f : W * 0.5f;
        float cy = H * 0.5f;
        auto bars = [&](float halfWidth) {
            // Captures by value because halfWidth is gone once bars returns. The smaller of the
            // two distances is the union of the upright and the level bar.
            return [=](Vector2 q) {
                return std::min(std::fabs(q.x - cx) - halfWidth, std::fabs(q.y - cy) - halfWidth);
            };
        };
        float half = crossWidth * H * 0.5f;
        // The border is a wider cross painted first, so only its rim stays visible: at height 100,
        // width 0.2 and border 0.05 the half widths are 15 and 10, leaving 5 pixels on each side.
        if (crossBorderWidth > 0) p.Fill(bars(half + crossBorderWidth * H), crossBorderColor);
        p.Fill(bars(half), crossColor);
    }
    if (discRadius > 0) {
        // Offsets count y upwards but rows run downwards, hence the minus: offset 0.1 at height
        // 100 puts the centre at row 40.
        Vector2 c{W * (0.5f + discOffset.x), H * (0.5f - discOffset.y)};
        p.Fill([&](Vector2 q) { return SP::Circle(q, c, discRadius * H); }, discColor);
    }
    if (starRadius > 0) {
        Vector2 c{W * (0.5f + starOffset.x), H * (0.5f - starOffset.y)};
        float r = starRadius * H;
        p.Fill([&](Vector2 q) { return SP::Star(q, c, r, r * 0.382f, 5); }, starColor);
    }

    // Light from above, a hairline edge and rounded corners: a flag that sits well on a button.
    p.Shade([&](Color c, Vector2 q) {
        float t = q.y / H;
        // Runs from 1.06 at the top to 0.92 at the bottom.
        float light = 1.06f - 0.14f * t;
        float edge = SP::Box(q, {W * 0.5f, H * 0.5f}, {W * 0.5f, H * 0.5f}, H * 0.08f);
        // Full darkening of 18% holds from the outline to 1.5 pixels inside it, then fades out by
        // about 2.9 pixels.
        float rim = Mathf::Clamp01(1.0f + (edge + 1.5f) * 0.7f) * 0.18f; // darker close to the outline
        // Premultiplied channels may not exceed alpha, so brightening stops there: opaque white
        // times 1.06 stays 1.
        Color out(std::min(c.r * light, c.a), std::min(c.g * light, c.a), std::min(c.b * light, c.a), c.a);
        return Color(out.r * (1 - rim), out.g * (1 - rim), out.b * (1 - rim), out.a);
    });
    // The sign is turned so that the outside of the box is what gets cut. Size and corner radius
    // match the box used for the rim; change them together.
    p.Cut([&](Vector2 q) { return -SP::Box(q, {W * 0.5f, H * 0.5f}, {W * 0.5f, H * 0.5f}, H * 0.08f); });
    return p.ToRGBA8();
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::FlagStripes);

ENGINE_REFLECT_ENUM(engine::FlagCross);

ENGINE_REFLECT(engine::FlagDescription) {
    using engine::FlagDescription;
    type.Field("aspect", &FlagDescription::aspect);
    type.Field("stripes", &FlagDescription::stripes);
    type.Field("colors", &FlagDescription::colors);
    type.Field("weights", &FlagDescription::weights);
    type.Field("triangleColor", &FlagDescription::triangleColor);
    type.Field("triangleDepth", &FlagDescription::triangleDepth);
    type.Field("cantonColor", &FlagDescription::cantonColor);
    type.Field("cantonSize", &FlagDescription::cantonSize);
    type.Field("cross", &FlagDescription::cross);
    type.Field("crossColor", &FlagDescription::crossColor);
    type.Field("crossWidth", &FlagDescription::crossWidth);
    type.Field("crossBorderColor", &FlagDescription::crossBorderColor);
    type.Field("crossBorderWidth", &FlagDescription::crossBorderWidth);
    type.Field("discColor", &FlagDescription::discColor);
    type.Field("discRadius", &FlagDescription::discRadius);
    type.Field("discOffset", &FlagDescription::discOffset);
    type.Field("starColor", &FlagDescription::starColor);
    type.Field("starRadius", &FlagDescription::starRadius);
    type.Field("starOffset", &FlagDescription::starOffset);
}
