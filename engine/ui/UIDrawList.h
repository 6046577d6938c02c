#pragma once

#include "engine/ui/LayoutRect.h"

#include <cstdint>
#include <vector>

namespace engine {

class Sprite;

/// A vertex of the interface: screen pixels (lower-left origin), texture coordinates, colour (8 bits
/// each, not premultiplied).
struct UIVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

/// What a batch samples: a sprite's texture, or a page of the glyph atlas (coverage only).
struct UITextureRef {
    const Sprite* sprite = nullptr;
    int fontPage = -1;
    bool operator==(const UITextureRef&) const = default;
};

/// Consecutive triangles sharing a texture and a clip rectangle: one draw call.
struct UIDrawBatch {
    UITextureRef texture;
    bool clipped = false;
    LayoutRect clip; // screen pixels
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

/// Everything the interface draws in one frame, in order; made without any GPU, drawn by UIGLRenderer.
struct UIDrawList {
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<UIDrawBatch> batches;
    void Clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

} // namespace engine
