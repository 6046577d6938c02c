#pragma once

#include "engine/core/Color.h"
#include "engine/ui/UIDrawList.h"

#include <optional>

namespace engine {

class UIRect;
class Sprite;

/// Writes one graphic's triangles into the frame's draw list: maps its local units to screen pixels,
/// multiplies colours by the graphic's tint and alpha, and starts a new batch when the texture or the
/// clip rectangle changes.
class UIMeshBuilder {
public:
    explicit UIMeshBuilder(UIDrawList& list) : _list(list) {}

    /// Set up for the next graphic (the renderer does this).
    void Begin(const UIRect& rect, Color multiplier, const LayoutRect* clipPixels);
    /// Textures the following triangles with a sprite (null: plain colour).
    void SetTexture(const Sprite* sprite);
    /// Textures the following triangles with a page of the glyph atlas.
    void SetFontPage(int page);

    /// A vertex at a local point; returns its index for AddTriangle.
    uint32_t AddVertex(Vector2 local, Vector2 uv, Color color);
    /// A vertex at a screen pixel (for graphics that work in pixels).
    uint32_t AddVertexPixels(Vector2 pixel, Vector2 uv, Color color);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// A rectangle; `uv` gives the texture coordinates at its lower-left (x, y) and upper-right (xMax, yMax).
    void AddQuad(const LayoutRect& local, const LayoutRect& uv, Color color);
    /// The same in screen pixels.
    void AddQuadPixels(const LayoutRect& pixels, const LayoutRect& uv, Color color);

    Vector2 ToPixels(Vector2 local) const;
    /// Screen pixels per local unit along x and y.
    Vector2 pixelsPerUnit() const { return _scale; }

    /// Effects: shift what follows by some pixels, and draw it in one colour (its alpha kept).
    void SetEffect(Vector2 offsetPixels, std::optional<Color> color);

private:
    void EnsureBatch();
    UIDrawList& _list;
    UITextureRef _texture;
    bool _clipped = false;
    LayoutRect _clip;
    Vector2 _scale{1, 1}, _offset; // local -> pixels
    Color _multiplier = Color::white();
    Vector2 _effectOffset;
    std::optional<Color> _effectColor;
    bool _batchOpen = false;
};

} // namespace engine
