/*
 * Reads an embedded typeface with stb_truetype and answers questions about its glyphs. Callers
 * turn a code point into a glyph index first, then pass that index to Advance, Kerning or
 * Rasterize. If loading fails, _ok stays false and these methods return 0 or an empty image. Glyph
 * indices and advances are looked up once and kept; the const methods write to those caches, so
 * concurrent calls need locking from outside.
 */
#include "engine/ui/Font.h"

#include "engine/core/Log.h"
#include "engine/ui/EmbeddedFonts.h"

#include <cmath>
#include <limits>

// The one place the truetype reader is compiled; static so it cannot clash with other copies.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace engine {

// Defined here so that the stb types stay out of the header; the destructor is defaulted below
// this point because unique_ptr needs the complete type.
struct Font::Face {
    stbtt_fontinfo info{};
    float emScale = 1; // font units -> em
};

Font& Font::Get(bool bold) {
    static Font regular(fonts::kDejaVuSans, fonts::kDejaVuSansSize, "DejaVuSans");
    static Font boldFace(fonts::kDejaVuSansBold, fonts::kDejaVuSansBoldSize, "DejaVuSans-Bold");
    return bold ? boldFace : regular;
}

Font::Font(const unsigned char* data, unsigned size, const char* name) : _face(std::make_unique<Face>()) {
    _latin.assign(0x250, -1);
    // A TrueType header takes 12 bytes, so shorter data is turned down before stb reads it.
    int offset = size >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&_face->info, data, offset)) {
        Log::Errorf("Interface font {} cannot be read; text will not show", name);
        return;
    }
    // The em box: the size a font size stands for.
    _face->emScale = stbtt_ScaleForMappingEmToPixels(&_face->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&_face->info, &ascent, &descent, &gap);
    _ascent = ascent * _face->emScale;
    // stb gives the descent as a negative number below the baseline; the sign is turned to store a
    // distance.
    _descent = -descent * _face->emScale;
    _lineGap = gap * _face->emScale;
    _advances.assign(static_cast<size_t>(_face->info.numGlyphs > 0 ? _face->info.numGlyphs : 0),
                     std::numeric_limits<float>::quiet_NaN());
    _ok = true;
}

Font::~Font() = default;

int Font::GlyphIndex(char32_t cp) const {
    if (!_ok) return 0;
    if (cp < _latin.size()) {
        int32_t& g = _latin[cp];
        // A glyph the face lacks is stored as 0, not -1, so it is not searched for again.
        if (g < 0) g = stbtt_FindGlyphIndex(&_face->info, static_cast<int>(cp));
        return g;
    }
    // Beyond the last Unicode code point; returning early also keeps such values out of the map.
    if (cp > 0x10FFFF) return 0;
    auto it = _otherGlyphs.find(cp);
    if (it != _otherGlyphs.end()) return it->second;
    int g = stbtt_FindGlyphIndex(&_face->info, static_cast<int>(cp));
    _otherGlyphs.emplace(cp, g);
    return g;
}

float Font::Advance(int glyph) const {
    if (!_ok || glyph < 0 || static_cast<size_t>(glyph) >= _advances.size()) return 0;
    float& a = _advances[static_cast<size_t>(glyph)];
    // NaN marks an advance not yet read, since 0 is a valid one.
    if (std::isnan(a)) {
        int advance = 0, bearing = 0;
        stbtt_GetGlyphHMetrics(&_face->info, glyph, &advance, &bearing);
        a = advance * _face->emScale;
    }
    return a;
}

float Font::Kerning(int left, int right) const {
    if (!_ok || left <= 0 || right <= 0) return 0;
    return stbtt_GetGlyphKernAdvance(&_face->info, left, right) * _face->emScale;
}

Font::Bitmap Font::Rasterize(int glyph, float pixelsPerEm) const {
    Bitmap b;
    if (!_ok || pixelsPerEm <= 0) return b;
    float scale = stbtt_ScaleForMappingEmToPixels(&_face->info, pixelsPerEm);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_face->info, glyph, scale, scale, &x0, &y0, &x1, &y1);
    // Glyphs without ink, such as a space, have an empty box and return an image of size 0.
    if (x1 <= x0 || y1 <= y0) return b;
    b.width = x1 - x0;
    b.height = y1 - y0;
    b.xoff = x0;
    b.yoff = y0;
    b.pixels.assign(static_cast<size_t>(b.width * b.height), 0);
    stbtt_MakeGlyphBitmap(&_face->info, b.pixels.data(), b.width, b.height, b.width, scale, scale, glyph);
    return b;
}

} // namespace engine
