#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

/// Where a rendered glyph sits in the atlas. `page` is -1 for glyphs without ink (spaces).
struct AtlasGlyph {
    int page = -1;
    int x = 0, y = 0, width = 0, height = 0; // in the page, pixels
    int xoff = 0, yoff = 0;                  // top-left corner relative to the pen (y down)
};

/// Glyph images of the interface faces, rendered once per pixel size into 1024x1024 coverage pages.
/// Pixel sizes are bucketed (exact up to 48 px, coarser above) so text stays crisp at phone sizes
/// without filling the atlas. When the pages are full the atlas starts over (generation changes).
class FontAtlas {
public:
    static constexpr int PageSize = 1024;
    static constexpr int MaxPages = 8;

    /// The current context's atlas (its interface module owns it).
    static FontAtlas& Get();

    /// The glyph at a bucketed pixel size, rendered on first use.
    AtlasGlyph Glyph(bool bold, int glyph, int pixelSize);
    /// The bucket a requested pixel size is drawn with.
    static int PixelBucket(float pixelSize);

    int pageCount() const { return static_cast<int>(_pages.size()); }
    /// Coverage bytes of a page, rows top to bottom.
    const std::vector<uint8_t>& pagePixels(int page) const {
        return _pages[static_cast<size_t>(page)].pixels;
    }
    /// Grows whenever glyphs are added to the page.
    uint64_t pageVersion(int page) const { return _pages[static_cast<size_t>(page)].version; }
    /// The rows [top, bottom) that glyphs added to `page` after its version `since` were drawn into
    /// (top == bottom when none), so an uploader can send those rows alone.
    void ChangedRows(int page, uint64_t since, int& top, int& bottom) const;
    /// Changes when the atlas starts over; cached glyph positions are stale then.
    uint64_t generation() const { return _generation; }
    size_t glyphCount() const { return _glyphs.size(); }
    void Clear();

private:
    struct Page {
        std::vector<uint8_t> pixels;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        uint64_t version = 0;
        std::vector<std::pair<int, int>> rows; // the rows version i + 1 drew into
    };
    bool Place(int w, int h, int& page, int& x, int& y);

    std::unordered_map<uint64_t, AtlasGlyph> _glyphs;
    std::vector<Page> _pages;
    uint64_t _generation = 1;
};

} // namespace engine
