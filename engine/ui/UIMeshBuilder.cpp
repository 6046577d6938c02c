/*
 * Converts a graphic's local shapes into pixel vertices, indices and batches appended to a
 * UIDrawList. Begin comes first for each graphic, as it sets the transform, colour multiplier and
 * clip and drops any effect; then come the texture or font page, an optional effect, and the
 * shapes. Texture and clip changes only mark the batch as closed, and EnsureBatch picks or creates
 * one when a triangle is really added.
 */
#include "engine/ui/UIMeshBuilder.h"

#include "engine/ui/UIRect.h"

namespace engine {

namespace {
// Adding 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f);
}
} // namespace

void UIMeshBuilder::Begin(const UIRect& rect, Color multiplier, const LayoutRect* clipPixels) {
    float px = rect.pixelScale();
    Vector2 s = rect.worldScale();
    Vector2 o = rect.LocalToCanvas({0, 0});
    // Canvas units become pixels here once, so ToPixels is a single multiply and add per axis.
    _scale = {s.x * px, s.y * px};
    _offset = {o.x * px, o.y * px};
    _multiplier = multiplier;
    _effectOffset = {};
    _effectColor.reset();
    bool clipped = clipPixels != nullptr;
    LayoutRect clip = clipped ? *clipPixels : LayoutRect();
    // The old clip matters only when clipping is on both before and after.
    if (clipped != _clipped || (clipped && !(clip == _clip))) _batchOpen = false;
    _clipped = clipped;
    _clip = clip;
}

void UIMeshBuilder::SetTexture(const Sprite* sprite) {
    UITextureRef t{sprite, -1};
    if (!(t == _texture)) _batchOpen = false;
    _texture = t;
}

void UIMeshBuilder::SetFontPage(int page) {
    UITextureRef t{nullptr, page};
    if (!(t == _texture)) _batchOpen = false;
    _texture = t;
}

void UIMeshBuilder::SetEffect(Vector2 offsetPixels, std::optional<Color> color) {
    _effectOffset = offsetPixels;
    _effectColor = color;
}

Vector2 UIMeshBuilder::ToPixels(Vector2 local) const {
    return {local.x * _scale.x + _offset.x, local.y * _scale.y + _offset.y};
}

void UIMeshBuilder::EnsureBatch() {
    if (_batchOpen && !_list.batches.empty()) return;
    // A graphic that drew nothing between two of the same kind does not split them into two draws.
    if (!_list.batches.empty()) {
        const UIDrawBatch& last = _list.batches.back();
        if (last.texture == _texture && last.clipped == _clipped && (!_clipped || last.clip == _clip)) {
            _batchOpen = true;
            return;
        }
    }
    UIDrawBatch b;
    b.texture = _texture;
    b.clipped = _clipped;
    b.clip = _clip;
    // Only the last batch ever grows, so its indices stay one contiguous range from here.
    b.firstIndex = static_cast<uint32_t>(_list.indices.size());
    _list.batches.push_back(b);
    _batchOpen = true;
}

uint32_t UIMeshBuilder::AddVertexPixels(Vector2 p, Vector2 uv, Color c) {
    // An effect replaces the colour but keeps the vertex's transparency: effect alpha 0.5 on
    // vertex alpha 0.8 gives 0.4, before the multiplier.
    Color out =
        _effectColor ? Color(_effectColor->r, _effectColor->g, _effectColor->b, _effectColor->a * c.a) : c;
    out = out * _multiplier;
    _list.vertices.push_back({p.x + _effectOffset.x, p.y + _effectOffset.y, uv.x, uv.y, ToByte(out.r),
                              ToByte(out.g), ToByte(out.b), ToByte(out.a)});
    return static_cast<uint32_t>(_list.vertices.size() - 1);
}

uint32_t UIMeshBuilder::AddVertex(Vector2 local, Vector2 uv, Color c) {
    return AddVertexPixels(ToPixels(local), uv, c);
}

void UIMeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    // Triangles that cannot change a pixel (clear at every corner, or no area) are left out: a
    // software rasteriser pays for every covered pixel of a full-screen touch blocker.
    const UIVertex &va = _list.vertices[a], &vb = _list.vertices[b], &vc = _list.vertices[c];
    if (va.a == 0 && vb.a == 0 && vc.a == 0) return;
    // Twice the signed area; either winding passes, only exactly zero is dropped.
    if ((vb.x - va.x) * (vc.y - va.y) - (vc.x - va.x) * (vb.y - va.y) == 0.0f) return;
    // Called after the tests, so a skipped triangle opens no batch; its vertices stay in the list,
    // keeping returned indices valid.
    EnsureBatch();
    _list.indices.push_back(a);
    _list.indices.push_back(b);
    _list.indices.push_back(c);
    _list.batches.back().indexCount += 3;
}

void UIMeshBuilder::AddQuadPixels(const LayoutRect& r, const LayoutRect& uv, Color c) {
    uint32_t i0 = AddVertexPixels({r.x, r.y}, {uv.x, uv.y}, c);
    uint32_t i1 = AddVertexPixels({r.xMax(), r.y}, {uv.xMax(), uv.y}, c);
    uint32_t i2 = AddVertexPixels({r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, c);
    uint32_t i3 = AddVertexPixels({r.x, r.yMax()}, {uv.x, uv.yMax()}, c);
    // Both triangles share the i0 to i2 diagonal, so four vertices serve six indices.
    AddTriangle(i0, i1, i2);
    AddTriangle(i0, i2, i3);
}

void UIMeshBuilder::AddQuad(const LayoutRect& local, const LayoutRect& uv, Color c) {
    // Two corners are enough because the mapping scales and shifts but does not rotate.
    Vector2 a = ToPixels(local.min()), b = ToPixels(local.max());
    AddQuadPixels(LayoutRect::FromMinMax(a, b), uv, c);
}

} // namespace engine
