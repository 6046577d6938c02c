#pragma once

#include "engine/core/ContextSlot.h"
#include "engine/core/Result.h"
#include <string>

namespace engine {

/// GL textures loaded from PNG files under the assets folder, once each. Needs a current context.
class TextureCache {
public:
    /// A fresh state of this module for a new context.
    static ModuleState NewState();
    /// The texture for `path` (relative to the assets folder); the white texture when it cannot be
    /// read (logged once per path).
    static unsigned Get(const std::string& path);
    /// Reads and uploads the texture for `path`, uncached: the texture, or why it cannot be had.
    static Result<unsigned> Load(const std::string& path);
    /// A 1 x 1 white texture for untextured materials.
    static unsigned White();
    /// Deletes every texture (before the context goes).
    static void Clear();
};

} // namespace engine
