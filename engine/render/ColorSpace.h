#pragma once

#include "engine/core/Color.h"

namespace engine {

/// Authored colours are as seen on screen; lighting works on linear light. Gamma 2 (a square here,
/// a square root in the shaders) stands in for the sRGB curve: close to it, and a square root is far
/// cheaper per pixel than a power on phones and software rasterisers. An unlit colour shows exactly
/// as authored.
class ColorSpace {
public:
    static float ToLinear(float c) { return c <= 0.0f ? 0.0f : c * c; }
    /// Alpha stays as it is.
    static Color ToLinear(Color c) { return {ToLinear(c.r), ToLinear(c.g), ToLinear(c.b), c.a}; }
};

} // namespace engine
