/*
 * Draws a UIDrawList with OpenGL, one batch after another, and leaves the caller's GL state as
 * SavedState found it. Draw creates the GL objects on first use, refreshes the vertex and index
 * buffers when the list differs from the last upload, and starts at the topmost opaque rectangle
 * that fills the screen. Textures come from TextureFor, which uploads missing sprites on the spot
 * and keeps glyph pages in step with the FontAtlas. Sprites not shown yet are queued for
 * background painting and uploaded in small portions after a frame's drawing. Release needs the
 * context current, while Forget only drops what is remembered, so that the next Draw builds
 * everything again.
 */
#include "engine/ui/UIGLRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/GlProgram.h"
#include "engine/render/MipChain.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Sprite.h"

#include "engine/render/Gl.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace engine {

namespace {
// GLSL 3.30 written to the GLSL ES 3.00 subset: no features beyond OpenGL ES 3.0. The browser's
// WebGL2 takes the same text in the ES dialect (the precision line is a no-op on the desktop).
#ifdef __EMSCRIPTEN__
constexpr GlslDialect kDialect = GlslDialect::Es300;
#else
constexpr GlslDialect kDialect = GlslDialect::Desktop330;
#endif
// Maps screen pixels to clip space with the origin at the lower left: on a screen 800 wide, x =
// 200 gives 200 / 800 * 2 - 1 = -0.5. The attribute locations must match the ones Init sets up.
const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main() {
    vUV = aUV;
    // Premultiplied here, once a corner, rather than at every pixel.
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
// Both variants give colours already multiplied by alpha, as the blend function in Draw expects.
// Coverage therefore scales all four channels of a glyph's colour, not just its alpha.
const char* kFragment = R"(
precision highp float;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    // Glyph pages hold coverage alone; a program of their own keeps a branch out of every sprite pixel.
#ifdef GLYPHS
    fragColor = texture(uTexture, vUV).r * vColor;
#else
    fragColor = texture(uTexture, vUV) * vColor;
#endif
}
)";

// Compares raw memory, which suits element types without padding: a UIVertex is 16 bytes of floats
// and 4 of colour. The empty test keeps null data pointers away from memcmp.
template <typename T> bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// The state the interface changes, put back when it is done.
struct SavedState {
    // The element buffer binding is not listed because it belongs to the vertex array object and
    // comes back with it.
    GLint program, vao, arrayBuffer, texture, sampler, activeTexture, viewport[4], scissor[4];
    GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, blendEquationRgb, blendEquationAlpha;
    GLboolean blend, depthTest, cullFace, scissorTest, depthMask;
    GLint unpackAlignment;

    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // The texture and sampler queries answer for the active unit, so unit 0, the one Draw
        // uses, is selected first. The caller's unit has to be read before this line.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissor);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);
    }
    // Runs when Draw returns, after any uploads made at its end, so their texture bindings are
    // undone too.
    ~SavedState() {
        glUseProgram(static_cast<GLuint>(program));
        glBindVertexArray(static_cast<GLuint>(vao));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        // Goes to unit 0, which Draw leaves active. The caller's active unit is put back only
        // afterwards, otherwise this texture would land in the wrong unit.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glBindSampler(0, static_cast<GLuint>(sampler));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb),
                                static_cast<GLenum>(blendEquationAlpha));
        glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_BLEND, blend);
        set(GL_DEPTH_TEST, depthTest);
        set(GL_CULL_FACE, cullFace);
        set(GL_SCISSOR_TEST, scissorTest);
        glDepthMask(depthMask);
    }
};
} // namespace

UIGLRenderer::~UIGLRenderer() {
    // Deleting needs the context, which may be gone by now; the owner calls Release while it is current.
    Sprite::WaitForBackgroundPainting();
}

// Builds programs, buffers and samplers once, with the context current. A failure is remembered as
// well, so a broken shader is compiled and logged once rather than every frame, until Forget
// clears the flag.
bool UIGLRenderer::Init() {
    if (_ready || _failed) return _ready;
    std::string error;
    if (!_program.Build("interface", kVertex, kFragment, kDialect, error) ||
        !_glyphProgram.Build("interface glyphs", kVertex, kFragment, kDialect, error, "#define GLYPHS 1\n")) {
        Log::Errorf("Interface shader does not compile: {}", error);
        _program.Destroy();
        _glyphProgram.Destroy();
        _glyphProgram.Destroy();
        _failed = true;
        return false;
    }
    // Locations belong to a single program, so each of the two keeps its own pair even though the
    // names are the same.
    _uScreen = _program.Uniform("uScreen");
    _uTexture = _program.Uniform("uTexture");
    _uGlyphScreen = _glyphProgram.Uniform("uScreen");
    _uGlyphTexture = _glyphProgram.Uniform("uTexture");
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ebo);
    // The vertex array object records the element buffer and, for each attribute, the array buffer
    // bound at the time of the pointer call. Both buffers must therefore be bound before the
    // attributes are described.
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalised: a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UIVertex),
                          reinterpret_cast<void*>(offsetof(UIVertex, r)));
    glBindVertexArray(0);
    // A sampler bound to a unit overrides the texture's own filters. This one reads only the base
    // level, so Draw can switch mipmapping off for some triangles without touching the texture's
    // parameters.
    glGenSamplers(1, &_plainSampler);
    glSamplerParameteri(_plainSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(_plainSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(_plainSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(_plainSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _ready = true;
    return true;
}

// Tells whether a triangle shows its texture at painted size or larger, in which case mipmaps add
// nothing. Width and height are those of the texture, while the vertices are in screen pixels.
bool UIGLRenderer::AtMostOneTexelPerPixel(const UIVertex& a, const UIVertex& b, const UIVertex& c, int width,
                                          int height) {
    // The texel offsets per screen pixel of the triangle's (affine) mapping, along x and along y.
    const double w = width, h = height;
    const double dx1 = b.x - a.x, dy1 = b.y - a.y, dx2 = c.x - a.x, dy2 = c.y - a.y;
    const double ds1 = (b.u - a.u) * w, dt1 = (b.v - a.v) * h, ds2 = (c.u - a.u) * w, dt2 = (c.v - a.v) * h;
    // Twice the signed area; the derivatives below come from solving the two edge equations by
    // Cramer's rule. A 64-texel sprite drawn 32 pixels wide has edges ds1 = 64 and dy2 = 32 and a
    // determinant of 1024, so dsdx = 64 * 32 / 1024 = 2, whose square exceeds 1: not plain. Drawn
    // 128 wide it gives 0.5 and passes.
    const double det = dx1 * dy2 - dx2 * dy1;
    if (std::fabs(det) < 1e-9) return true; // no area, no pixels
    const double dsdx = (ds1 * dy2 - ds2 * dy1) / det, dtdx = (dt1 * dy2 - dt2 * dy1) / det;
    const double dsdy = (ds2 * dx1 - ds1 * dx2) / det, dtdy = (dt2 * dx1 - dt1 * dx2) / det;
    // Squared lengths are compared, so a rotated sprite is judged by its true scale and no square
    // root is needed.
    return dsdx * dsdx + dtdx * dtdx <= 1.0 && dsdy * dsdy + dtdy * dtdy <= 1.0;
}

// Returns the texture for a batch and leaves it bound to the active unit, uploading first when the
// GL copy is missing or out of date. A page number the atlas does not have gives 0 and binds
// nothing.
unsigned UIGLRenderer::TextureFor(const UITextureRef& t) {
    if (t.fontPage >= 0) {
        FontAtlas& atlas = FontAtlas::Get();
        if (atlas.generation() != _atlasGeneration) { // the atlas started over: its pages are new
            // The texture objects are kept; the version ~0 marks their contents as never uploaded,
            // which forces a full upload when each page is next used.
            for (Page& p : _pages)
                p.version = ~0ull;
            _atlasGeneration = atlas.generation();
        }
        if (t.fontPage >= atlas.pageCount()) return 0;
        if (static_cast<size_t>(t.fontPage) >= _pages.size())
            _pages.resize(static_cast<size_t>(t.fontPage) + 1);
        Page& p = _pages[static_cast<size_t>(t.fontPage)];
        if (!p.texture) {
            glGenTextures(1, &p.texture);
            glBindTexture(GL_TEXTURE_2D, p.texture);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            p.version = ~0ull;
        }
        glBindTexture(GL_TEXTURE_2D, p.texture);
        // A page marked ~0 gets its storage and all its pixels at once. Otherwise ChangedRows
        // gives the range since the version held here, with bottom exclusive: top 100 and bottom
        // 130 send 30 rows, starting 100 * PageSize bytes into the page.
        if (p.version != atlas.pageVersion(t.fontPage)) {
            const uint8_t* pixels = atlas.pagePixels(t.fontPage).data();
            int top = 0, bottom = 0;
            if (p.version != ~0ull) atlas.ChangedRows(t.fontPage, p.version, top, bottom);
            if (p.version == ~0ull) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::PageSize, FontAtlas::PageSize, 0, GL_RED,
                             GL_UNSIGNED_BYTE, pixels);
            } else if (bottom > top) {
                // Only the rows the new glyphs went into: a whole page is a megabyte per new glyph.
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, FontAtlas::PageSize, bottom - top, GL_RED,
                                GL_UNSIGNED_BYTE, pixels + static_cast<size_t>(top) * FontAtlas::PageSize);
            }
            // Recorded even if no rows had to be sent, so the same range is not asked for again
            // next frame.
            p.version = atlas.pageVersion(t.fontPage);
        }
        return p.texture;
    }
    // A batch without a sprite samples the white one, so plain coloured shapes go through the same
    // program as images.
    const Sprite* s = t.sprite ? t.sprite : Sprite::White().get();
    auto it = _sprites.find(s->id());
    if (it != _sprites.end()) {
        glBindTexture(GL_TEXTURE_2D, it->second);
        return it->second;
    }
    return Upload(*s);
}

// Hands sprites that are neither uploaded nor already waiting to the background painters. The
// queue shares ownership, so a sprite stays alive until UploadPainted or Forget lets go of it.
void UIGLRenderer::QueueNewSprites() {
    // Taken before the list is read: a sprite made in between changes the count again and is
    // picked up by a later Draw.
    _spritesMade = Sprite::madeCount();
    std::vector<std::shared_ptr<Sprite>> fresh;
    for (auto& s : Sprite::AllMade())
        if (!_sprites.count(s->id()) && std::find(_queued.begin(), _queued.end(), s) == _queued.end())
            fresh.push_back(std::move(s));
    if (fresh.empty()) return;
    _queued.insert(_queued.end(), fresh.begin(), fresh.end());
    Sprite::PaintInBackground(std::move(fresh));
}

// Uploads waiting sprites until the time is spent and keeps the rest in order. The clock is read
// before each upload, so one large sprite can still overrun the limit.
void UIGLRenderer::UploadPainted() {
    // A couple of milliseconds a frame: a scene's sprites are all up within a few frames of its load.
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::microseconds(2000);
#ifdef __EMSCRIPTEN__
    const bool paintHere = true; // no background painters in the page
#else
    const bool paintHere = false;
#endif
    // Compacts the queue in place. With A painted, B unpainted and C painted, A and C are
    // uploaded, B moves to slot 0 and the queue shrinks to one. Sprites TextureFor has uploaded in
    // the meantime are no longer due and simply drop out.
    size_t kept = 0;
    for (size_t i = 0; i < _queued.size(); ++i) {
        const auto& s = _queued[i];
        const bool due = !_sprites.count(s->id());
        if (due && (s->painted() || paintHere) && Clock::now() < until) {
            Upload(*s);
            continue;
        }
        if (due) _queued[kept++] = s;
    }
    _queued.resize(kept);
}

// Creates the texture and files it under the sprite's id. Callers check _sprites first: emplace
// would not replace an existing entry, and the new texture would then belong to nobody.
unsigned UIGLRenderer::Upload(const Sprite& sprite) {
    const Sprite* s = &sprite;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Mipmapped: icons are often drawn smaller than painted.
    MipChain::Upload(s->pixels().data(), s->width(), s->height());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    _sprites.emplace(s->id(), tex);
    return tex;
}

// Tells whether every pixel has full alpha, and remembers the answer by sprite id. The early false
// for a large unpainted sprite is not stored, so the question is put again once it is painted.
bool UIGLRenderer::Opaque(const Sprite& s) {
    if (auto it = _opaque.find(s.id()); it != _opaque.end()) return it->second;
    // Painting a small one costs less than drawing what it hides; a large one waits for its painter.
    if (!s.painted() && s.width() * s.height() > 64 * 64) return false;
    const auto& px = s.pixels();
    bool opaque = true;
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4; the scan
    // stops at the first value below 255.
    for (size_t i = 3; i < px.size() && opaque; i += 4)
        opaque = px[i] == 255;
    _opaque.emplace(s.id(), opaque);
    return opaque;
}

// Searches from the last batch drawn back to the first for a rectangle that hides everything
// beneath it, and returns its batch and first index. If there is none, drawing starts at the very
// beginning. It makes no GL calls of its own and leaves the opacity test to the caller's function.
UIGLRenderer::Start UIGLRenderer::FirstVisible(const UIDrawList& list, int width, int height,
                                               const std::function<bool(const Sprite&)>& opaque) {
    Start start;
    start.index = list.batches.empty() ? 0 : list.batches[0].firstIndex;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    for (size_t b = list.batches.size(); b-- > 0;) {
        const UIDrawBatch& db = list.batches[b];
        // Glyphs are mere coverage and cannot hide what is behind them, and fewer than six indices
        // cannot form two triangles.
        if (db.texture.fontPage >= 0 || db.indexCount < 6) continue;
        // A clip rectangle rules a batch out only if it cuts into the screen.
        if (db.clipped && (db.clip.x > 0 || db.clip.y > 0 || db.clip.xMax() < w || db.clip.yMax() < h))
            continue;
        const Sprite* sprite = db.texture.sprite ? db.texture.sprite : Sprite::White().get();
        bool opaqueSprite = false, asked = false;
        // Two triangles in a row spanning the screen as one axis-aligned rectangle, opaque at every corner.
        for (uint32_t i = db.firstIndex + db.indexCount - 6;; i -= 3) {
            // The bounds start inside out, so the first corners replace them. A rectangle wholly
            // off the screen leaves a starting value in place and fails the coverage test below.
            float x0 = w, y0 = h, x1 = 0, y1 = 0;
            bool solid = true, axisAligned = true;
            for (uint32_t k = 0; k < 6 && solid; ++k) {
                const UIVertex& v = list.vertices[list.indices[i + k]];
                solid = v.a == 255;
                x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x),
                y1 = std::max(y1, v.y);
            }
            for (uint32_t k = 0; k < 6 && solid && axisAligned; ++k) {
                const UIVertex& v = list.vertices[list.indices[i + k]];
                axisAligned = (v.x == x0 || v.x == x1) && (v.y == y0 || v.y == y1);
            }
            if (solid && axisAligned && x0 <= 0 && y0 <= 0 && x1 >= w && y1 >= h) {
                // Each triangle takes three corners; the two fill the rectangle when the corners they
                // leave out are opposite ones.
                int left[2] = {-1, -1};
                // Corners are numbered 0 lower left, 1 lower right, 2 upper left and 3 upper
                // right. A triangle on 0, 1 and 2 has mask 7 and leaves out 3; one on 1, 2 and 3
                // has mask 14 and leaves out 0. Opposite corners differ in both bits, so 3 ^ 0 = 3
                // means covered, while 0 ^ 1 = 1 means the triangles overlap and leave a gap.
                for (uint32_t t = 0; t < 2; ++t) {
                    int mask = 0;
                    for (uint32_t k = 0; k < 3; ++k) {
                        const UIVertex& v = list.vertices[list.indices[i + t * 3 + k]];
                        mask |= 1 << ((v.x == x1 ? 1 : 0) + (v.y == y1 ? 2 : 0));
                    }
                    for (int c = 0; c < 4; ++c)
                        if (mask == (15 & ~(1 << c))) left[t] = c;
                }
                const bool covers = left[0] >= 0 && left[1] >= 0 && (left[0] ^ left[1]) == 3;
                // Asked last and at most once per batch, since the answer may require painting the
                // sprite and scanning its pixels.
                if (covers && !asked) opaqueSprite = opaque(*sprite), asked = true;
                if (covers && opaqueSprite) return {b, i, true};
            }
            // Tested before the step because i is unsigned: with firstIndex 0 and 12 indices it
            // takes 6, 3 and 0, and another step would wrap around.
            if (i < db.firstIndex + 3) break;
        }
    }
    return start;
}

// True when an opaque part of the interface hides whatever lies behind it across the whole screen.
// It uses the same search as Draw and needs neither Init nor a bound context state.
bool UIGLRenderer::CoversScreen(const UIDrawList& list, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    return FirstVisible(list, width, height, [this](const Sprite& s) { return Opaque(s); }).covered;
}

void UIGLRenderer::Draw(const UIDrawList& list, int width, int height) {
    if (list.batches.empty() || width <= 0 || height <= 0 || !Init()) return;
    SavedState saved;
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    // Source colours arrive premultiplied, so they are added as they are: white at half alpha
    // contributes 0.5 and keeps half of what is behind.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Glyph pages have one byte per pixel and tightly packed rows; the default alignment of 4
    // would misread rows whose length is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (_spritesMade != Sprite::madeCount()) QueueNewSprites();
    // TextureFor adds an entry for each sprite it has to upload, so a larger count at the end
    // means this frame already paid for uploads.
    const size_t spritesBefore = _sprites.size();
    _glyphProgram.Use();
    glUniform2f(_uGlyphScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_uGlyphTexture, 0);
    // The sprite program is made current last, to agree with glyphs = false below.
    _program.Use();
    glUniform2f(_uScreen, static_cast<float>(width), static_cast<float>(height));
    glUniform1i(_uTexture, 0);
    bool glyphs = false;
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ebo);
    size_t vbytes = list.vertices.size() * sizeof(UIVertex), ibytes = list.indices.size() * sizeof(uint32_t);
    // Room for twice the need is allocated, so a slowly growing interface does not reallocate each
    // frame: 1000 vertices of 20 bytes reserve 40000. New storage has no defined contents, so the
    // copy of the last upload is cleared to force a fresh one.
    if (vbytes > _vboBytes) {
        _vboBytes = vbytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vboBytes), nullptr, GL_STREAM_DRAW);
        _uploadedVertices.clear();
    }
    if (ibytes > _eboBytes) {
        _eboBytes = ibytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(_eboBytes), nullptr, GL_STREAM_DRAW);
        _uploadedIndices.clear();
    }
    // Most frames the interface stands still: the buffers keep what they hold.
    if (!SameBytes(_uploadedVertices, list.vertices)) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), list.vertices.data());
        _uploadedVertices = list.vertices;
    }
    if (!SameBytes(_uploadedIndices, list.indices)) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes), list.indices.data());
        _uploadedIndices = list.indices;
    }

    const Start start = FirstVisible(list, width, height, [this](const Sprite& s) { return Opaque(s); });
    const size_t firstBatch = start.batch;
    const uint32_t firstIndex = start.index;
    bool scissor = false;
    glDisable(GL_SCISSOR_TEST);
    for (size_t n = firstBatch; n < list.batches.size(); ++n) {
        // A copy, because the list is const and the first batch may be cut short. If it has 18
        // indices from 0 and the covering rectangle starts at 6, the 12 from index 6 on are drawn.
        UIDrawBatch b = list.batches[n];
        if (n == firstBatch && firstIndex > b.firstIndex) {
            b.indexCount -= firstIndex - b.firstIndex;
            b.firstIndex = firstIndex;
        }
        if (b.indexCount == 0) continue;
        if (b.clipped) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            // Rounded outwards so that partly covered edge pixels stay: 10.3 to 20.6 becomes 10 to
            // 21, a width of 11. An inverted clip is held at zero because glScissor rejects
            // negative sizes.
            GLint x = static_cast<GLint>(std::floor(b.clip.x)), y = static_cast<GLint>(std::floor(b.clip.y));
            GLint x1 = static_cast<GLint>(std::ceil(b.clip.xMax())),
                  y1 = static_cast<GLint>(std::ceil(b.clip.yMax()));
            glScissor(x, y, std::max(0, x1 - x), std::max(0, y1 - y));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        glActiveTexture(GL_TEXTURE0);
        TextureFor(b.texture);
        // The program changes only between glyph and sprite batches, not for each texture.
        if ((b.texture.fontPage >= 0) != glyphs) {
            glyphs = !glyphs;
            (glyphs ? _glyphProgram : _program).Use();
        }
        auto draw = [](uint32_t first, uint32_t count) {
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        };
        if (b.texture.fontPage >= 0) { // glyph pages have no mipmaps
            draw(b.firstIndex, b.indexCount);
            continue;
        }
        // Runs of triangles drawn at their size or larger sample without mipmaps: a software
        // rasteriser then fetches one level instead of two (the nine-slice of a panel has both kinds).
        const Sprite* sprite = b.texture.sprite ? b.texture.sprite : Sprite::White().get();
        uint32_t runStart = b.firstIndex;
        // -1 means no run has begun. When the kind changes at triangle i, the run before it is
        // drawn with the sampler still bound, and only then is the sampler switched. The last run
        // has no change after it and is drawn below the loop.
        int runPlain = -1;
        const uint32_t end = b.firstIndex + b.indexCount;
        for (uint32_t i = b.firstIndex; i + 2 < end; i += 3) {
            const int plain =
                AtMostOneTexelPerPixel(list.vertices[list.indices[i]], list.vertices[list.indices[i + 1]],
                                       list.vertices[list.indices[i + 2]], sprite->width(), sprite->height())
                    ? 1
                    : 0;
            if (plain == runPlain) continue;
            if (runPlain >= 0) draw(runStart, i - runStart);
            // Sampler 0 gives filtering back to the texture, which has mipmaps.
            glBindSampler(0, plain ? _plainSampler : 0);
            runStart = i;
            runPlain = plain;
        }
        if (runPlain >= 0) draw(runStart, end - runStart);
        // Glyph batches bind no sampler of their own, so none may be left over from a sprite.
        glBindSampler(0, 0);
    }
    glBindVertexArray(0);
    // A frame that had to upload what it shows does not take on more (the first one, mostly).
    if (!_queued.empty() && _sprites.size() == spritesBefore) UploadPainted();
}

// Deletes the GL objects and then resets the bookkeeping through Forget. The context that made
// them must be current.
void UIGLRenderer::Release() {
    if (_ready) {
        _program.Destroy();
        _glyphProgram.Destroy();
        glDeleteVertexArrays(1, &_vao);
        glDeleteBuffers(1, &_vbo);
        glDeleteBuffers(1, &_ebo);
        glDeleteSamplers(1, &_plainSampler);
    }
    for (auto& [id, tex] : _sprites)
        glDeleteTextures(1, &tex);
    for (Page& p : _pages)
        if (p.texture) glDeleteTextures(1, &p.texture);
    Forget();
}

// Resets everything without deleting GL objects, for when the context took them with it. Zero
// buffer sizes and empty copies make the next Draw allocate and upload anew, and a failed Init may
// be tried again.
void UIGLRenderer::Forget() {
    // Painting must have finished before the queue gives up its share of the sprites.
    Sprite::WaitForBackgroundPainting();
    _queued.clear();
    _ready = false;
    _failed = false;
    _program.Forget();
    _glyphProgram.Forget();
    _vao = _vbo = _ebo = 0;
    _plainSampler = 0;
    _sprites.clear();
    _opaque.clear();
    // Differs from any real count, so the next Draw queues the existing sprites again.
    _spritesMade = ~0ull;
    _pages.clear();
    _vboBytes = _eboBytes = 0;
    _uploadedVertices.clear();
    _uploadedIndices.clear();
    _atlasGeneration = 0;
}

} // namespace engine
