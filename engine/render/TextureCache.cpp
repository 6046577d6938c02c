/*
 * Loads image files into GL textures and remembers them by path in a state kept per context. Get
 * is the cached way in: it goes through Load, which decodes and uploads, and falls back to the
 * white texture on failure. Clear deletes the textures and empties the state, after which names
 * handed out earlier are no longer valid.
 */
#include "engine/render/TextureCache.h"

#include "engine/core/ContextSlot.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/render/MipChain.h"

#include "engine/render/Gl.h"
#include <stb_image.h>

#include <fmt/format.h>

#include <unordered_map>

namespace engine {

struct TextureCacheState {
    // A value of 0 marks a path that failed to load.
    std::unordered_map<std::string, unsigned> byPath;
    unsigned white = 0;
};

namespace {
TextureCacheState& C() {
    return ContextSlot<TextureCacheState>::Get();
}

unsigned Upload(const unsigned char* rgba, int w, int h, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Stored as authored; the shader squares the sample into linear light like every other colour.
    if (mipmaps)
        MipChain::Upload(rgba, w, h);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The mipmap filter needs a complete chain; without one the texture would be incomplete and
    // not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    // Leaves the active unit with no texture, so callers must bind theirs after a first-time load.
    glBindTexture(GL_TEXTURE_2D, 0);
    return t;
}
} // namespace

unsigned TextureCache::White() {
    auto& c = C();
    if (!c.white) {
        const unsigned char px[4] = {255, 255, 255, 255};
        c.white = Upload(px, 1, 1, false);
    }
    return c.white;
}

// The result is not stored, so the caller owns the texture and must delete it.
Result<unsigned> TextureCache::Load(const std::string& path) {
    std::string file = Paths::Asset(path);
    int w = 0, h = 0, channels = 0;
    // Rows bottom first, as GL's texture origin is the bottom-left corner.
    stbi_set_flip_vertically_on_load(1);
    // The 4 forces RGBA whatever the file holds, matching the upload format.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    // The flip flag is global to stb_image, so it is put back for other users.
    stbi_set_flip_vertically_on_load(0);
    if (!pixels) return Error{fmt::format("Texture \"{}\" cannot be read ({})", path, stbi_failure_reason())};
    unsigned t = Upload(pixels, w, h, true);
    stbi_image_free(pixels);
    return t;
}

unsigned TextureCache::Get(const std::string& path) {
    auto& c = C();
    if (auto it = c.byPath.find(path); it != c.byPath.end()) return it->second ? it->second : White();
    auto loaded = Load(path);
    if (!loaded) {
        Log::Errorf("{}: drawn without it", loaded.GetError().message);
        // Remembering the failure keeps later calls from reading the file and logging again.
        c.byPath[path] = 0;
        return White();
    }
    c.byPath[path] = *loaded;
    return *loaded;
}

void TextureCache::Clear() {
    auto& c = C();
    for (auto& [p, t] : c.byPath)
        if (t) glDeleteTextures(1, &t);
    // Also forgets failures, so those paths are tried again.
    c.byPath.clear();
    if (c.white) glDeleteTextures(1, &c.white);
    c.white = 0;
}

ModuleState TextureCache::NewState() {
    return MakeModuleState<TextureCacheState>();
}

} // namespace engine
