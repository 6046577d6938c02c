#pragma once

#include <initializer_list>
#include <vector>

namespace engine {

/// One key of an AnimationCurve: a value at a time, with the slopes (value per unit of time) on
/// either side. An infinite slope holds the previous key's value until the next key (a step).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

/// A keyframed curve of one float: cubic Hermite pieces between keys, held flat before the first
/// key and after the last. Authored in data as {"keys": [{"time", "value", "inTangent", "outTangent"}]}.
///
/// Keys may be in any order (data files are not trusted to sort them): Evaluate brackets the time by
/// scanning the keys, which suits the handful of keys a tuning curve has and allocates nothing.
struct AnimationCurve {
    std::vector<Keyframe> keys;

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> k) : keys(k) {}

    /// A straight line from (time0, value0) to (time1, value1).
    static AnimationCurve Linear(float time0, float value0, float time1, float value1);
    /// The same value everywhere in [time0, time1].
    static AnimationCurve Constant(float time0, float time1, float value);

    /// The curve's value at `time`; 0 for a curve without keys.
    float Evaluate(float time) const;
    int length() const { return static_cast<int>(keys.size()); }
};

} // namespace engine
