/*
 * Works out how long a recipe sounds, from its fields alone and without rendering. Length takes
 * the set duration, or else the latest layer end, built from each layer's start, musical length
 * and, unless the clip loops, its tail.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>
#include <cmath>

namespace engine {
double SoundRecipe::Layer::MusicalLength() const {
    const double beat = 60.0 / tempo;
    switch (kind) {
    case LayerKind::Tone:
        return voice.duration;
    case LayerKind::Sequence: {
        double beats = 0.0;
        for (const Note& note : notes)
            beats += note.beats;
        return beats * beat * repeat;
    }
    case LayerKind::Pattern:
        return static_cast<double>(hits.size()) * stepBeats * beat * repeat;
    case LayerKind::Crowd:
        return onset.max + length.max;
    }
    return 0.0;
}

double SoundRecipe::Layer::TailLength() const {
    double tail = 0.0;
    if (kind == LayerKind::Sequence) {
        double longest = 0.0;
        for (const Note& note : notes)
            longest = std::max(longest, note.beats);
        // With legato 1.5, a longest note of 2 beats and tempo 120, notes overrun by 0.5 * 2 * 0.5
        // = 0.5 s, plus the release.
        tail = voice.envelope.release + std::max(0.0, legato - 1.0) * longest * 60.0 / tempo;
    } else if (kind == LayerKind::Pattern) {
        tail = voice.duration;
    }
    if (echo) {
        // Repeats until they fall below -60 dB.
        const double repeats =
            echo->feedback > 0.0 ? std::ceil(std::log(0.001) / std::log(echo->feedback)) : 1.0;
        // Feedback 0.5 needs ceil(9.97) = 10 repeats, so a 0.25 s echo adds 2.5 s; the cap holds
        // slow fades to 8 s.
        tail += std::min(8.0, echo->time * repeats);
    }
    return tail;
}

double SoundRecipe::Length() const {
    if (duration > 0.0) return duration;
    double length = 0.0;
    for (const Layer& layer : layers) {
        // A loop leaves tails out, as they would stretch the cycle past its last beat.
        const double end = layer.start + layer.MusicalLength() + (loop ? 0.0 : layer.TailLength());
        length = std::max(length, end);
    }
    return length;
}
} // namespace engine
