/*
 * Measures a clip's peak and root-mean-square level in one pass over its samples, then converts
 * those linear values to decibels or compares them with thresholds on request.
 */
#include "engine/audio/ClipStats.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {
namespace {
double ToDb(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}
} // namespace

ClipStats ClipStats::Measure(const AudioClip& clip) {
    ClipStats stats;
    double sum = 0.0;
    for (const std::int16_t s : clip.Samples()) {
        // Dividing by 32767 puts the largest positive sample at exactly 1.0; -32768 comes out
        // slightly above it.
        const double a = std::fabs(static_cast<double>(s)) / 32767.0;
        if (a > stats.peak) stats.peak = a;
        sum += a * a;
    }
    if (!clip.Samples().empty()) stats.rms = std::sqrt(sum / static_cast<double>(clip.Samples().size()));
    return stats;
}

double ClipStats::PeakDb() const {
    return ToDb(peak);
}
double ClipStats::RmsDb() const {
    return ToDb(rms);
}
bool ClipStats::Silent() const {
    return peak < 0.001;
}
bool ClipStats::Clipped() const {
    return peak >= 1.0;
}
} // namespace engine
