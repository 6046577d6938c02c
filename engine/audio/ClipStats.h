#pragma once

#include "engine/audio/AudioClip.h"

namespace engine {
/// Levels of a clip, for checking authored sounds.
class ClipStats {
public:
    static ClipStats Measure(const AudioClip& clip);

    /// Largest absolute sample, 1 = full scale.
    double peak = 0.0;
    double rms = 0.0;

    /// -inf dBFS for digital silence.
    double PeakDb() const;
    double RmsDb() const;
    /// Nothing reaches -60 dBFS.
    bool Silent() const;
    /// Reaches full scale, so it would clip once converted to integers.
    bool Clipped() const;
};
} // namespace engine
