#pragma once

#include "engine/render/GlProgram.h"
#include "engine/ui/UIDrawList.h"

#include <cstdint>
#include <functional>
#include <memory>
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

    /// Where drawing starts: the batch and index of the last rectangle that covers the whole
    /// `width` x `height` screen with opaque pixels (`opaque` tells of a sprite's texels), which hides
    /// everything drawn before it (a loading screen over the menu); the list's start without one.
    struct Start {
        size_t batch = 0;
        uint32_t index = 0;
        bool covered = false; // such a rectangle was found
    };
    static Start FirstVisible(const UIDrawList& list, int width, int height,
                              const std::function<bool(const Sprite&)>& opaque);
    /// True when the list covers the whole `width` x `height` screen with opaque pixels: what is
    /// drawn under it does not show.
    bool CoversScreen(const UIDrawList& list, int width, int height);
    /// True when no pixel of the triangle covers more than one texel of a `width` x `height` texture
    /// along either screen axis: there a mipmapped texture samples only its largest level, and a
    /// plain bilinear fetch gives the same colour for less work.
    static bool AtMostOneTexelPerPixel(const UIVertex& a, const UIVertex& b, const UIVertex& c, int width,
                                       int height);

private:
    bool Init();
    unsigned TextureFor(const UITextureRef& t);
    unsigned Upload(const Sprite& s);
    /// Sprites made since the last draw (those a scene load named, shown now or later) start painting
    /// in the background; a frame paints only what it draws itself.
    void QueueNewSprites();
    /// Uploads queued sprites painted by now, for a short while each frame, so that a panel that
    /// opens later does not stall the frame it opens in.
    void UploadPainted();
    /// True when every texel of the sprite is opaque (small ones are painted to find out; large
    /// ones only once painted).
    bool Opaque(const Sprite& s);

    bool _ready = false, _failed = false;
    GlProgram _program, _glyphProgram;
    unsigned _vao = 0, _vbo = 0, _ebo = 0;
    unsigned _plainSampler = 0; // bilinear, no mipmaps: for sprites drawn at their size or larger
    int _uScreen = -1, _uTexture = -1, _uGlyphScreen = -1, _uGlyphTexture = -1;
    std::unordered_map<uint64_t, unsigned> _sprites; // by Sprite::id()
    std::vector<std::shared_ptr<Sprite>> _queued;    // made, not uploaded yet
    std::unordered_map<uint64_t, bool> _opaque;      // by Sprite::id(), for those known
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
