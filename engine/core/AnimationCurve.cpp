/*
 * Evaluates a keyframed curve in one pass that finds the keys around a time, then blends them by
 * value and slope; the factories build two-key curves for it.
 */
#include "engine/core/AnimationCurve.h"

#include <cmath>

namespace engine {

AnimationCurve AnimationCurve::Linear(float time0, float value0, float time1, float value1) {
    float dt = time1 - time0;
    // Equal times would divide by zero, so the slope falls back to 0.
    float slope = dt != 0 ? (value1 - value0) / dt : 0;
    return {{time0, value0, 0, slope}, {time1, value1, slope, 0}};
}

AnimationCurve AnimationCurve::Constant(float time0, float time1, float value) {
    return {{time0, value, 0, 0}, {time1, value, 0, 0}};
}

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0;
    // The last key at or before `time` (the earliest key when none is) and the first key after it.
    const Keyframe* first = &keys[0];
    const Keyframe* last = &keys[0];
    const Keyframe* from = nullptr;
    const Keyframe* to = nullptr;
    for (const Keyframe& k : keys) {
        if (k.time < first->time) first = &k;
        if (k.time >= last->time) last = &k;
        // On equal times the later-listed key wins here while `to` keeps the earlier one, so two
        // keys at one time make a jump.
        if (k.time <= time && (!from || k.time >= from->time)) from = &k;
        if (k.time > time && (!to || k.time < to->time)) to = &k;
    }
    if (!from) return first->value;
    if (!to) return last->value;
    float dt = to->time - from->time;
    // Must come before the blend, where an infinite slope times a zero weight gives NaN.
    if (!std::isfinite(from->outTangent) || !std::isfinite(to->inTangent)) return from->value;
    float s = (time - from->time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Halfway, the weights are 0.5, 0.125, 0.5 and -0.125; dt turns slopes per unit of time into
    // slopes per unit of s.
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    return h00 * from->value + h10 * dt * from->outTangent + h01 * to->value + h11 * dt * to->inTangent;
}

} // namespace engine
