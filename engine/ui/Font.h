#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

/// One of the embedded interface faces (DejaVu Sans regular and bold), read with stb_truetype.
/// Metrics are in em units (multiply by the font size); glyph images come out at a pixel size.
class Font {
public:
    /// The regular or the bold face; loaded on first use.
    static Font& Get(bool bold);

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// False when the embedded data could not be read (logged once); such a face measures as empty.
    bool ok() const { return _ok; }
    /// Glyph of a code point; 0 (the face's box) when the face lacks it.
    int GlyphIndex(char32_t codePoint) const;
    /// Horizontal advance of a glyph, in em.
    float Advance(int glyph) const;
    /// Kerning between two glyphs, in em (usually negative or zero).
    float Kerning(int left, int right) const;
    /// Distance from the baseline up to the top of the tallest glyphs, in em.
    float ascent() const { return _ascent; }
    /// Distance from the baseline down to the bottom of the deepest glyphs, in em (positive).
    float descent() const { return _descent; }
    float lineGap() const { return _lineGap; }

    /// A glyph image: `width` x `height` coverage bytes, rows top to bottom; `xoff`, `yoff` place its
    /// top-left corner relative to the pen on the baseline (y grows downwards).
    struct Bitmap {
        int width = 0, height = 0, xoff = 0, yoff = 0;
        std::vector<uint8_t> pixels;
    };
    /// Renders a glyph at `pixelsPerEm` (the font size in pixels). Costs a rasterisation; cache it.
    Bitmap Rasterize(int glyph, float pixelsPerEm) const;

private:
    Font(const unsigned char* data, unsigned size, const char* name);
    struct Face;
    std::unique_ptr<Face> _face;
    bool _ok = false;
    float _ascent = 0.8f, _descent = 0.2f, _lineGap = 0;
    mutable std::vector<int32_t> _latin;                    // code points below 0x250, -1 = not looked up
    mutable std::unordered_map<char32_t, int> _otherGlyphs; // the rest, on demand
    mutable std::vector<float> _advances;                   // per glyph, NaN = not looked up
};

} // namespace engine
