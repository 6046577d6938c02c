/*
 * Packs rendered glyphs into shared pages and remembers where each one went. Glyph looks in the
 * map first; on a miss it rasterises through Font, finds room with Place, copies the rows in and
 * records them under a new page version. ChangedRows reads those records back. When no page has
 * room, Clear drops everything and raises the generation, which makes positions handed out earlier
 * stale.
 */
#include "engine/ui/FontAtlas.h"

#include "engine/ui/Font.h"
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr int kPadding = 1; // keeps linear filtering from bleeding between neighbours
}

FontAtlas& FontAtlas::Get() {
    return UISystem::Get().atlas();
}

// Steps are 1 up to 48, then 2, 4 and 8, with a cap at 256: 51 becomes 52 and 101 becomes 100.
int FontAtlas::PixelBucket(float px) {
    // Written as a negation so that NaN also ends up in bucket 1.
    if (!(px > 1.0f)) return 1;
    if (px <= 48.0f) return static_cast<int>(std::lround(px));
    if (px <= 96.0f) return static_cast<int>(std::lround(px / 2.0f)) * 2;
    if (px <= 192.0f) return static_cast<int>(std::lround(px / 4.0f)) * 4;
    if (px >= 256.0f) return 256;
    return static_cast<int>(std::lround(px / 8.0f)) * 8;
}

void FontAtlas::Clear() {
    _glyphs.clear();
    _pages.clear();
    // New pages count their versions from 0 again, so a version means something only together with
    // its generation.
    ++_generation;
}

// Fills each page in shelves: glyphs go left to right, and a new shelf starts below the tallest
// glyph of the last. With shelfX at 1000, a glyph 30 wide needs 1031 columns and moves to the next
// shelf.
bool FontAtlas::Place(int w, int h, int& page, int& x, int& y) {
    if (w + kPadding > PageSize || h + kPadding > PageSize) return false;
    for (size_t i = 0; i < _pages.size(); ++i) {
        Page& p = _pages[i];
        if (p.shelfX + w + kPadding > PageSize) { // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfX = 0;
            p.shelfHeight = 0;
        }
        if (p.shelfY + h + kPadding <= PageSize) {
            page = static_cast<int>(i);
            x = p.shelfX;
            y = p.shelfY;
            p.shelfX += w + kPadding;
            if (h + kPadding > p.shelfHeight) p.shelfHeight = h + kPadding;
            return true;
        }
    }
    if (static_cast<int>(_pages.size()) >= MaxPages) return false;
    Page p;
    p.pixels.assign(static_cast<size_t>(PageSize) * PageSize, 0);
    _pages.push_back(std::move(p));
    // Recurses only once, as the size test at the top ensures that the glyph fits on the empty
    // page just added.
    return Place(w, h, page, x, y);
}

AtlasGlyph FontAtlas::Glyph(bool bold, int glyph, int pixelSize) {
    if (pixelSize < 1) pixelSize = 1;
    if (pixelSize > 256) pixelSize = 256;
    // The glyph fills the low 32 bits, the size starts at bit 32 and bold is bit 62. The cast to
    // uint32_t stops a negative glyph from spilling its sign into the upper bits.
    uint64_t key = (static_cast<uint64_t>(bold) << 62) | (static_cast<uint64_t>(pixelSize) << 32) |
                   static_cast<uint32_t>(glyph);
    auto it = _glyphs.find(key);
    if (it != _glyphs.end()) return it->second;

    Font::Bitmap bmp = Font::Get(bold).Rasterize(glyph, static_cast<float>(pixelSize));
    AtlasGlyph g;
    g.xoff = bmp.xoff;
    g.yoff = bmp.yoff;
    if (bmp.width > 0 && bmp.height > 0) {
        int page = 0, x = 0, y = 0;
        if (!Place(bmp.width, bmp.height, page, x, y)) {
            // Full: start over. Callers look their glyphs up again when the generation changes.
            Clear();
            if (!Place(bmp.width, bmp.height, page, x, y)) return _glyphs.emplace(key, g).first->second;
        }
        // Taken only after Place, which can grow or clear _pages and would leave an earlier
        // reference dangling.
        Page& p = _pages[static_cast<size_t>(page)];
        for (int row = 0; row < bmp.height; ++row)
            std::memcpy(&p.pixels[static_cast<size_t>(y + row) * PageSize + static_cast<size_t>(x)],
                        &bmp.pixels[static_cast<size_t>(row * bmp.width)], static_cast<size_t>(bmp.width));
        ++p.version;
        // One entry goes with each version step, so the two must be changed together; ChangedRows
        // uses versions as indices into this list.
        p.rows.emplace_back(y, y + bmp.height);
        g.page = page;
        g.x = x;
        g.y = y;
        g.width = bmp.width;
        g.height = bmp.height;
    }
    return _glyphs.emplace(key, g).first->second;
}

void FontAtlas::ChangedRows(int page, uint64_t since, int& top, int& bottom) const {
    top = bottom = 0;
    if (page < 0 || page >= pageCount()) return;
    const Page& p = _pages[static_cast<size_t>(page)];
    bool any = false;
    // From version 3 to 5 this reads entries 3 and 4; rows 0 to 20 and 10 to 40 merge into 0 to
    // 40. The range may include untouched rows between two glyphs.
    for (uint64_t v = since; v < p.version && v < p.rows.size(); ++v) {
        const auto& [y0, y1] = p.rows[static_cast<size_t>(v)];
        top = any ? std::min(top, y0) : y0;
        bottom = any ? std::max(bottom, y1) : y1;
        any = true;
    }
}

} // namespace engine
