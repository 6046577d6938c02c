/*
 * Turns a sprite, a tint and a fill setting into quads or a triangle fan. PopulateMesh picks the
 * texture and passes the work to Sliced or Filled, or adds a single quad, with AspectRect fitting
 * the rectangle first for all but nine-sliced drawing. The layout methods report the sprite's
 * pixel size, and the two input methods list the values that layout and drawing depend on. A new
 * field that affects either has to be added there too.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/ui/FlagDescription.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UIMeshBuilder.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <cmath>

#include <typeinfo>

namespace engine {

namespace {
// Texture rows run top to bottom: the lower-left corner of a sprite is (0, 1).
constexpr LayoutRect kFullUV{0, 1, 1, -1};

// Maps a point of the rectangle to texture coordinates, flipping v: the bottom edge gives 1 and
// the top 0, as in kFullUV. A zero width or height skips the division.
Vector2 UVAt(const LayoutRect& rect, Vector2 p) {
    float u = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    float v = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {u, 1.0f - v};
}
} // namespace

bool Image::SetSpriteByName(const std::string& name) {
    auto s = Sprite::Get(name);
    ENGINE_REQUIRE_OR(s, false, Error, "Image {}: no sprite named \"{}\"", sceneObject().name(), name);
    sprite = std::move(s);
    return true;
}

void Image::SetFlag(const FlagDescription& flag) {
    sprite = Sprite::ForFlag(flag);
}

void Image::SetNativeSize() {
    if (!sprite) return;
    UIRect* r = uiRect();
    if (!r) return;
    // With both anchors at one point, sizeDelta is the whole size; with anchors apart it would be
    // added to the span between them.
    r->anchorMax = r->anchorMin;
    r->sizeDelta = {static_cast<float>(sprite->width()), static_cast<float>(sprite->height())};
}

// The minimum is 0, so a group controlling this image may shrink it below the sprite's size.
// Flexible is left as the caller set it.
void Image::CalculateLayoutInput(int axis, const UIRect&, float& min, float& preferred, float&) {
    min = 0;
    preferred = sprite ? static_cast<float>(axis ? sprite->height() : sprite->width()) : 0;
}

void Image::AddLayoutInputs(UILayoutInputs& in) const {
    in.AddPointer(sprite.get());
    // The size goes in beside the pointer, because the pointer alone would not show a change of
    // size within the same sprite.
    in.AddWord(sprite ? static_cast<uint32_t>(sprite->width()) : 0);
    in.AddWord(sprite ? static_cast<uint32_t>(sprite->height()) : 0);
}

bool Image::AddDrawInputs(UILayoutInputs& in) const {
    // A derived class may draw from state not listed here, so anything but a plain Image gets
    // false before a value is added.
    if (typeid(*this) != typeid(Image)) return false;
    in.AddColor(color);
    AddLayoutInputs(in);
    in.AddWord(static_cast<uint32_t>(imageType));
    in.AddWord(uint32_t{preserveAspect} | uint32_t{fillCenter} << 1 | uint32_t{fillClockwise} << 2);
    in.AddWord(static_cast<uint32_t>(fillMethod));
    in.AddFloat(fillAmount);
    in.AddWord(static_cast<uint32_t>(fillOrigin));
    in.AddFloat(pixelsPerUnitMultiplier);
    return true;
}

// Shrinks one side to the sprite's proportions and lets the pivot divide the space left over. A
// 200x100 sprite in a 100x100 rectangle becomes 100x50, raised by 25 at pivot 0.5. Empty
// rectangles return unchanged, which avoids dividing by zero. The const_cast only serves to read
// the pivot.
LayoutRect Image::AspectRect(const LayoutRect& rect) const {
    if (!preserveAspect || !sprite || rect.width <= 0 || rect.height <= 0) return rect;
    float spriteRatio = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    float rectRatio = rect.width / rect.height;
    const UIRect* r = const_cast<Image*>(this)->uiRect();
    Vector2 pivot = r ? r->pivot : Vector2{0.5f, 0.5f};
    LayoutRect out = rect;
    if (spriteRatio > rectRatio) {
        out.height = rect.width / spriteRatio;
        out.y += (rect.height - out.height) * pivot.y;
    } else {
        out.width = rect.height * spriteRatio;
        out.x += (rect.width - out.width) * pivot.x;
    }
    return out;
}

void Image::PopulateMesh(UIMeshBuilder& mesh, const LayoutRect& rect) {
    mesh.SetTexture(sprite ? sprite.get() : Sprite::White().get());
    // Without a border there is nothing to slice, so the image falls through to the plain quad and
    // then respects preserveAspect.
    if (imageType == ImageType::Sliced && sprite && sprite->hasBorder()) return Sliced(mesh, rect);
    LayoutRect r = AspectRect(rect);
    if (imageType == ImageType::Filled) return Filled(mesh, r);
    mesh.AddQuad(r, kFullUV, color);
}

void Image::Sliced(UIMeshBuilder& mesh, const LayoutRect& rect) const {
    const Vector4 b = sprite->border(); // left, bottom, right, top, pixels
    const float sw = static_cast<float>(sprite->width()), sh = static_cast<float>(sprite->height());
    // A multiplier near zero or negative counts as 1 instead of producing huge or negative
    // corners.
    const float k = pixelsPerUnitMultiplier > 0.0001f ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
    float l = b.x * k, bo = b.y * k, r = b.z * k, t = b.w * k;
    // A rectangle smaller than its corners shrinks them, all by the same factor so they stay round.
    float fit = 1;
    // Left and right borders of 40 in a width of 60 give 60 / 80 = 0.75, so each becomes 30 and
    // the middle column vanishes. Top and bottom shrink by 0.75 as well.
    if (l + r > rect.width && l + r > 0) fit = std::min(fit, std::max(rect.width, 0.0f) / (l + r));
    if (bo + t > rect.height && bo + t > 0) fit = std::min(fit, std::max(rect.height, 0.0f) / (bo + t));
    l *= fit;
    r *= fit;
    bo *= fit;
    t *= fit;
    const float xs[4] = {rect.x, rect.x + l, rect.xMax() - r, rect.xMax()};
    const float ys[4] = {rect.y, rect.y + bo, rect.yMax() - t, rect.yMax()};
    // Texture cuts use the unscaled border, so a shrunken corner still shows its whole part of the
    // sprite. The v values fall from 1 because ys runs upwards.
    const float us[4] = {0, b.x / sw, 1 - b.z / sw, 1};
    const float vs[4] = {1, 1 - b.y / sh, b.w / sh, 0};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // Skips columns and rows without area, such as those of a zero border.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            mesh.AddQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                         {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, color);
        }
}

void Image::Filled(UIMeshBuilder& mesh, const LayoutRect& rect) const {
    // Clamped here too, since the public field can be written without SetFillAmount.
    float amount = Mathf::Clamp01(fillAmount);
    if (amount <= 0) return;
    if (fillMethod != FillMethod::Radial360) {
        LayoutRect part = rect;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = rect.width * amount;
            if (fillOrigin == 1) part.x = rect.xMax() - part.width;
        } else {
            part.height = rect.height * amount;
            if (fillOrigin == 1) part.y = rect.yMax() - part.height;
        }
        // Coordinates are taken from the full rectangle, so the sprite is cropped, not squeezed:
        // 0.25 from the left shows u from 0 to 0.25.
        Vector2 uv0 = UVAt(rect, part.min()), uv1 = UVAt(rect, part.max());
        mesh.AddQuad(part, {uv0.x, uv0.y, uv1.x - uv0.x, uv1.y - uv0.y}, color);
        return;
    }
    // A fan from the centre, in a unit square mapped onto the rectangle so a quarter is a quadrant.
    static const float kStarts[4] = {270, 0, 90, 180}; // bottom, right, top, left (counter-clockwise, y up)
    float start = kStarts[std::clamp(fillOrigin, 0, 3)];
    float sweep = amount * 360.0f;
    float dir = fillClockwise ? -1.0f : 1.0f;
    std::vector<float> angles{start};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Corners strictly inside the swept range keep the outline exact.
        float rel = Mathf::Repeat(dir * (corner - start), 360.0f);
        if (rel > 0 && rel < sweep) angles.push_back(start + dir * rel);
    }
    // Corners were visited in a fixed order, so they are sorted by distance travelled. The start
    // stays first, and the end is appended afterwards to stay last.
    std::sort(angles.begin() + 1, angles.end(),
              [&](float a, float b) { return dir * (a - start) < dir * (b - start); });
    angles.push_back(start + dir * sweep);
    auto edge = [&](float deg) {
        float rad = deg * Mathf::Deg2Rad;
        float c = std::cos(rad), s = std::sin(rad);
        // Dividing by the larger component pushes the point from the circle to the square: 45
        // degrees gives (1, 1), a corner. The larger one is at least about 0.7, so it cannot be
        // zero.
        float m = std::max(std::fabs(c), std::fabs(s));
        Vector2 q{c / m, s / m}; // on the square's edge
        return Vector2{rect.x + (q.x + 1) * 0.5f * rect.width, rect.y + (q.y + 1) * 0.5f * rect.height};
    };
    Vector2 centre = rect.center();
    uint32_t ic = mesh.AddVertex(centre, UVAt(rect, centre), color);
    Vector2 prev = edge(angles[0]);
    uint32_t ip = mesh.AddVertex(prev, UVAt(rect, prev), color);
    // Each outline point closes one triangle with the centre and the previous point, then serves
    // as the previous point for the next.
    for (size_t i = 1; i < angles.size(); ++i) {
        Vector2 p = edge(angles[i]);
        uint32_t in = mesh.AddVertex(p, UVAt(rect, p), color);
        mesh.AddTriangle(ic, ip, in);
        ip = in;
    }
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::ImageType);

ENGINE_REFLECT_ENUM(engine::FillMethod);

ENGINE_REFLECT(engine::Image) {
    using engine::Image;
    type.Base<engine::Graphic>();
    type.Field("sprite", &Image::sprite);
    type.Field("imageType", &Image::imageType);
    type.Field("preserveAspect", &Image::preserveAspect);
    type.Field("fillCenter", &Image::fillCenter);
    type.Field("fillMethod", &Image::fillMethod);
    type.Field("fillAmount", &Image::fillAmount);
    type.Field("fillOrigin", &Image::fillOrigin);
    type.Field("fillClockwise", &Image::fillClockwise);
    type.Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
    type.Operation("SetSpriteByName", &Image::SetSpriteByName);
    // Goes through the clamping setter, unlike a write to the fillAmount field.
    type.Operation("SetFillAmount", &Image::SetFillAmount);
    type.Operation("SetNativeSize", &Image::SetNativeSize);
}
