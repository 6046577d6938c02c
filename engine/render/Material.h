#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

#include <string>

namespace engine {

/// How one slot of a MeshRenderer looks. Colours are authored as they appear on screen (sRGB); the
/// renderer lights them in linear space.
struct Material {
    Color color = Color::white();
    /// A PNG under the assets folder ("textures/grass.png"); empty for none. The texture's colour is
    /// multiplied by `color`.
    std::string texture;
    /// Texture repeats across the mesh (pitch stripes, nets).
    Vector2 tiling{1, 1};
    /// Light the surface gives off by itself, added after lighting.
    Color emission = Color::black();
    /// Drawn in its flat colour, without light, shadow or specular.
    bool unlit = false;

    /// True when the colour lets what is behind show through (drawn after the opaque pass).
    bool IsTransparent() const { return color.a < 0.999f; }
};

} // namespace engine
