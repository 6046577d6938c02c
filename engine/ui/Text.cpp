/*
 * Connects the label's public fields to the text layout and turns the placed glyphs into textured
 * mesh quads. Each measuring or drawing entry point first hands the current text to `_layout`,
 * since the fields can be written directly without any notice; unchanged text costs only a compare
 * there. Layout works in canvas units, and mesh building converts to pixels to choose glyph
 * bitmaps from the font atlas. The input methods list the values that sizes and drawing depend on,
 * so a new field that affects either must be added there too.
 */
#include "engine/ui/Text.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UIMeshBuilder.h"
#include "engine/ui/UIRect.h"

#include <cmath>

#include <typeinfo>

namespace engine {

// A snapshot of the fields for the layout, which knows nothing of this class. BoldAndItalic sets
// both flags.
TextSettings Text::Settings() const {
    TextSettings s;
    s.fontSize = fontSize;
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    s.color = color;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.bestFit = resizeTextForBestFit;
    s.minSize = resizeTextMinSize;
    s.maxSize = resizeTextMaxSize;
    return s;
}

// The result belongs to `_layout` and is overwritten when a later call, drawing included, uses
// another text, setting or box. Without a rectangle the box is zero; negative sizes count as zero.
const TextLayoutResult& Text::Layout() {
    _layout.SetText(text, supportRichText);
    UIRect* r = uiRect();
    Vector2 box = r ? Vector2{std::max(0.0f, r->width()), std::max(0.0f, r->height())} : Vector2{};
    return _layout.Layout(Settings(), box);
}

float Text::preferredWidth() {
    _layout.SetText(text, supportRichText);
    UIRect* r = uiRect();
    // The width does not affect x, but passing the same one as preferredHeight lets both share one
    // cached measurement.
    return _layout.PreferredSize(Settings(), r ? std::max(0.0f, r->width()) : 0).x;
}

float Text::preferredHeight() {
    _layout.SetText(text, supportRichText);
    UIRect* r = uiRect();
    return _layout.PreferredSize(Settings(), r ? std::max(0.0f, r->width()) : 0).y;
}

void Text::CalculateLayoutInput(int axis, const UIRect& self, float& min, float& preferred, float&) {
    _layout.SetText(text, supportRichText);
    min = 0;
    // Both axes are measured against the width of `self`, so the preferred height is right only
    // once that width is settled. The minimum stays 0, and the flexible size is left as the caller
    // set it.
    Vector2 size = _layout.PreferredSize(Settings(), std::max(0.0f, self.layoutSize(0)));
    preferred = axis ? size.y : size.x;
}

void Text::AddLayoutInputs(UILayoutInputs& in) const {
    // The colour is left out: it never changes a size.
    if (text != _hashedText) {
        _hashedText = text;
        _textHash = UILayoutInputs::Hash(text);
    }
    in.AddWord(static_cast<uint32_t>(text.size()));
    in.AddWide(_textHash);
    in.AddFloat(fontSize);
    in.AddWord(static_cast<uint32_t>(fontStyle));
    in.AddWord(static_cast<uint32_t>(alignment));
    in.AddWord(static_cast<uint32_t>(horizontalOverflow));
    in.AddWord(static_cast<uint32_t>(verticalOverflow));
    // Two flags packed in one word: best fit is bit 0 and rich text bit 1, so both on gives 3.
    in.AddWord(uint32_t{resizeTextForBestFit} | uint32_t{supportRichText} << 1);
    in.AddFloat(resizeTextMinSize);
    in.AddFloat(resizeTextMaxSize);
    in.AddFloat(lineSpacing);
}

bool Text::AddDrawInputs(UILayoutInputs& in) const {
    // The exact type is compared, not the base: another derived class may draw from state this
    // list does not hold. It gets false, with nothing added.
    if (typeid(*this) != typeid(Text) && typeid(*this) != typeid(RichText)) return false;
    in.AddColor(color);
    AddLayoutInputs(in);
    return true;
}

void Text::PopulateMesh(UIMeshBuilder& mesh, const LayoutRect& rect) {
    _layout.SetText(text, supportRichText);
    const TextLayoutResult& laid =
        _layout.Layout(Settings(), {std::max(0.0f, rect.width), std::max(0.0f, rect.height)});
    if (laid.glyphs.empty()) return;
    FontAtlas& atlas = FontAtlas::Get();
    const Vector2 ppu = mesh.pixelsPerUnit();
    const float inv = 1.0f / FontAtlas::PageSize;
    for (const PlacedGlyph& g : laid.glyphs) {
        // The glyph's height in real pixels, which can differ from the bitmap size the atlas keeps
        // for it.
        float px = g.size * ppu.y;
        int bucket = FontAtlas::PixelBucket(px);
        AtlasGlyph ag = atlas.Glyph(g.bold, g.glyph, bucket);
        // No atlas page holds this glyph, so there is nothing to draw.
        if (ag.page < 0) continue;
        float k = px / static_cast<float>(bucket);
        Vector2 pen = mesh.ToPixels({rect.x + g.x, rect.y + g.baseline});
        // Within 2% of the bitmap's size the glyph is drawn unscaled: 32.5 pixels from a bucket of
        // 32 gives k = 1.016, which becomes 1.
        if (std::fabs(k - 1.0f) < 0.02f) { // drawn 1:1: whole pixels keep the glyphs sharp
            pen.x = std::round(pen.x);
            pen.y = std::round(pen.y);
            k = 1;
        }
        // Bitmap offsets run downwards and the mesh upwards, hence the minus signs. With k = 1,
        // yoff = -20 and height 24, the glyph spans from 20 above the baseline to 4 below it.
        float x0 = pen.x + ag.xoff * k, yTop = pen.y - ag.yoff * k;
        float x1 = x0 + ag.width * k, yBottom = yTop - ag.height * k;
        float u0 = ag.x * inv, u1 = (ag.x + ag.width) * inv, vTop = ag.y * inv,
              vBottom = (ag.y + ag.height) * inv;
        // Set before the glyph's vertices, for each glyph, as neighbours can lie on different
        // pages.
        mesh.SetFontPage(ag.page);
        if (!g.italic) {
            // The texture rectangle starts at `vBottom` with a negative height, because atlas rows
            // run downwards.
            mesh.AddQuadPixels(LayoutRect::FromMinMax({x0, yBottom}, {x1, yTop}),
                               {u0, vBottom, u1 - u0, vTop - vBottom}, g.color);
            continue;
        }
        const float slant = 0.2f; // faked italics: lean the glyph about its baseline
        // Shift in proportion to the height over the baseline: 20 pixels above moves right by 4, 4
        // below moves left by 0.8.
        float sTop = (yTop - pen.y) * slant, sBottom = (yBottom - pen.y) * slant;
        uint32_t a = mesh.AddVertexPixels({x0 + sBottom, yBottom}, {u0, vBottom}, g.color);
        uint32_t b = mesh.AddVertexPixels({x1 + sBottom, yBottom}, {u1, vBottom}, g.color);
        uint32_t c = mesh.AddVertexPixels({x1 + sTop, yTop}, {u1, vTop}, g.color);
        uint32_t d = mesh.AddVertexPixels({x0 + sTop, yTop}, {u0, vTop}, g.color);
        mesh.AddTriangle(a, b, c);
        mesh.AddTriangle(a, c, d);
    }
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::FontStyle);

ENGINE_REFLECT_ENUM(engine::TextAnchor);

ENGINE_REFLECT_ENUM(engine::HorizontalWrapMode);

ENGINE_REFLECT_ENUM(engine::VerticalWrapMode);

// The quoted names are separate from the members, so renaming a member does not rename its field
// here. The layout and text hash are left out, being derived from these fields.
ENGINE_REFLECT(engine::Text) {
    using engine::Text;
    type.Base<engine::Graphic>();
    type.Field("text", &Text::text);
    type.Field("fontSize", &Text::fontSize);
    type.Field("fontStyle", &Text::fontStyle);
    type.Field("alignment", &Text::alignment);
    type.Field("horizontalOverflow", &Text::horizontalOverflow);
    type.Field("verticalOverflow", &Text::verticalOverflow);
    type.Field("resizeTextForBestFit", &Text::resizeTextForBestFit);
    type.Field("resizeTextMinSize", &Text::resizeTextMinSize);
    type.Field("resizeTextMaxSize", &Text::resizeTextMaxSize);
    type.Field("lineSpacing", &Text::lineSpacing);
    type.Field("supportRichText", &Text::supportRichText);
    type.Operation("SetText", &Text::SetText);
}
