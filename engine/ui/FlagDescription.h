#pragma once

#include "engine/core/Color.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Vector2.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

ENGINE_ENUM(FlagStripes, Horizontal, Vertical);
ENGINE_ENUM(FlagCross, None, Nordic, Centred);

/// A country flag in a few words: stripes, then (each optional) a hoist triangle, a canton, a cross, a
/// disc and a star, painted in that order. Sizes are fractions of the flag's height unless said otherwise;
/// offsets are fractions of the width and height from the centre (y up).
struct FlagDescription {
    float aspect = 1.5f; // width / height
    FlagStripes stripes = FlagStripes::Horizontal;
    std::vector<Color> colors;  // first at the top (horizontal) or at the hoist (vertical); none: white
    std::vector<float> weights; // relative stripe sizes; equal when empty
    Color triangleColor;
    float triangleDepth = 0; // fraction of the width
    Color cantonColor;
    Vector2 cantonSize; // fractions of the width and height; zero: none
    FlagCross cross = FlagCross::None;
    Color crossColor = Color::white();
    float crossWidth = 0.2f;
    Color crossBorderColor;
    float crossBorderWidth = 0;
    Color discColor;
    float discRadius = 0;
    Vector2 discOffset;
    Color starColor = Color::white();
    float starRadius = 0;
    Vector2 starOffset;

    /// Text that is equal for equal descriptions (the sprite cache key).
    std::string Key() const;
    /// The flag as premultiplied RGBA, rows top to bottom, with gently rounded corners and shading.
    std::vector<uint8_t> Paint(int width, int height) const;
};

} // namespace engine
