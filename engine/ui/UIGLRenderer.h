#pragma once

#include "engine/render/GlProgram.h"
#include "engine/ui/UIDrawList.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Sprite;

/// Draws a UIDrawList with OpenGL 3.3 core (shaders kept within OpenGL ES 3.0) into whatever framebuffer
/// and context are current: premultiplied-alpha blending, no depth, scissors for clipping, one draw call
/// per batch. Its shader, buffers and textures are made at the first Draw and belong to that context.
/// GL state it touches is put back afterwards.
class UIGLRenderer {
public:
    UIGLRenderer() = default;
    ~UIGLRenderer();
    UIGLRenderer(const UIGLRenderer&) = delete;
    UIGLRenderer& operator=(const UIGLRenderer&) = delete;

    /// Draws over the current framebuffer, whose size is `width` x `height` pixels.
    void Draw(const UIDrawList& list, int width, int height);
    /// Deletes the GL objects (their context must be current).
    void Release();
    /// Drops the GL objects without deleting them (their context is gone).
    void Forget();
    /// False when the shader could not be built (logged once).
    bool ok() const { return !_failed; }

private:
    bool Init();
    unsigned TextureFor(const UITextureRef& t);
    unsigned Upload(const Sprite& s);
    /// Paints (in parallel) and uploads the sprites made since the last draw: those a scene load
    /// named, shown now or later, so a panel that opens does not stall the frame it opens in.
    void UploadNewSprites();

    bool _ready = false, _failed = false;
    GlProgram _program;
    unsigned _vao = 0, _vbo = 0, _ebo = 0;
    int _uScreen = -1, _uTexture = -1, _uAlphaOnly = -1;
    std::unordered_map<uint64_t, unsigned> _sprites; // by Sprite::id()
    struct Page {
        unsigned texture = 0;
        uint64_t version = 0;
    };
    std::vector<Page> _pages;
    uint64_t _atlasGeneration = 0;
    uint64_t _spritesMade = ~0ull;
    size_t _vboBytes = 0, _eboBytes = 0;
    // What the buffers hold now, so an unchanged frame uploads nothing.
    std::vector<UIVertex> _uploadedVertices;
    std::vector<uint32_t> _uploadedIndices;
};

} // namespace engine
