#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

#include <memory>
#include <string>

namespace engine {
/// Turns recipes into samples. Deterministic: the same recipe gives the same samples, bit for bit,
/// because all randomness comes from the recipe's seeds.
///
/// Cost grows with the sounding length of every voice; repeated notes and drum hits are rendered
/// once and copied, and voices with nothing above a tenth of the sample rate are rendered at half
/// the rate. Working buffers are kept from one render to the next (fresh memory costs more than the
/// arithmetic done in it); ReleaseScratch gives them back.
class Synthesizer {
public:
    /// Goes up whenever a recipe's samples change, so clips kept on disk are made again.
    static constexpr int kVersion = 1;

    Synthesizer();
    ~Synthesizer();
    Synthesizer(Synthesizer&&) noexcept;
    Synthesizer& operator=(Synthesizer&&) noexcept;

    /// A mono clip at the recipe's sample rate, never clipping. A one-off clip without a set
    /// duration ends where its last sound has died away.
    AudioClip Render(const SoundRecipe& recipe, std::string name);

    /// The clip's length before rendering: exact for loops and recipes with a set duration, else
    /// the room given to the tails, which rendering trims to where the sound has died away.
    static std::size_t PlannedFrames(const SoundRecipe& recipe);

    /// Frees the working buffers kept between renders.
    void ReleaseScratch();

private:
    struct Scratch;
    std::unique_ptr<Scratch> _scratch;
};
} // namespace engine
