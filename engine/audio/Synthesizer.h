#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

#include <string>

namespace engine {
/// Turns a recipe into samples. Deterministic: the same recipe gives the same samples, bit for bit,
/// because all randomness comes from the recipe's seeds. Cost grows with the sounding length of
/// every voice; repeated notes and drum hits are rendered once and copied.
class Synthesizer {
public:
    /// A mono clip at the recipe's sample rate, never clipping.
    static AudioClip Render(const SoundRecipe& recipe, std::string name);
};
} // namespace engine
