#pragma once

#include "engine/core/Result.h"
#include "engine/core/Value.h"
#include "engine/core/Vector4.h"

#include <nlohmann/json_fwd.hpp>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Keyframed motion of named bones plus events at times. Authored as .clip.json files (or inline in a
/// controller); shared by every animator that plays it.
///
///   { "length": 0.7, "loop": true,
///     "curves": [ { "bone": "Hips", "position": [[0, 0, 0.97, 0], [0.35, 0, 1.0, 0]] },
///                 { "bone": "LeftUpperLeg", "euler": [[0, 30, 0, 0], [0.35, -25, 0, 0]],
///                   "interpolation": "Smooth" },
///                 { "bone": "Spine", "quaternion": [[0, 0, 0, 0, 1]] } ],
///     "events": [ { "time": 0.1, "function": "OnPlayerStep", "int": 0 } ] }
///
/// Keys are [time, x, y, z] (quaternions [time, x, y, z, w]); euler keys are degrees in the engine's
/// z-x-y order and turn the short way between keys. A looping curve that ends before the clip does
/// returns to its first key at the end.
class AnimationClip {
public:
    enum class Property { Position, Rotation };
    enum class Interpolation { Linear, Smooth };

    /// An answer a curve remembers for one time (its bits): a copy of the curve starts without one,
    /// since its keys may then be changed.
    template <class Value> struct Kept : Value {
        uint32_t time = 0;
        bool valid = false;
        Kept() = default;
        Kept(const Kept&) {}
        Kept& operator=(const Kept&) {
            valid = false;
            return *this;
        }
    };

    /// One property of one bone over time; rotations are kept as quaternions (x, y, z, w).
    struct Curve {
        std::string bone;
        Property property = Property::Rotation;
        Interpolation interpolation = Interpolation::Linear;
        std::vector<float> times;
        std::vector<Vector4> values;
        std::vector<Vector4> tangents; // slope per second at each key, for Smooth curves

        /// The value at `time` seconds, held before the first and after the last key (rotations
        /// come out normalised). O(log keys).
        Vector4 Evaluate(float time) const;
        /// As Evaluate, but a rotation may come out slightly off unit length (for callers that
        /// blend and normalise once at the end).
        Vector4 Sample(float time) const;
        /// As Sample, starting the key search at `cursor` (the key pair used last time, kept by the
        /// caller per curve): playback mostly stays between the same keys or moves on by one. The
        /// last answer is kept, so characters playing the clip in step sample it once.
        [[gnu::always_inline]] Vector4 Sample(float time, uint32_t& cursor) const;

        // What a caller made of the kept answer (the animator's full-weight rotation, turned to a
        // bone's rest and normalised): good while the kept answer is, which drops it when it changes.
        // Characters playing a clip in step then share that work as well.
        struct DerivedValue {
            bool ok = false;
            Vector4 ref, value;
        };
        mutable Kept<DerivedValue> derived;

    private:
        // Inlined whole: a call hands the value back in two halves that the caller's vector
        // arithmetic then stitches together through memory.
        [[gnu::always_inline]] Vector4 Between(size_t i, float time) const;
        [[gnu::always_inline]] Vector4 SampleFrom(float time, uint32_t& cursor) const;

        // The last time asked and its value.
        struct MemoValue {
            Vector4 value;
        };
        mutable Kept<MemoValue> _memo;
    };

    /// Calls `function` (with `argument` when it has one) on every component of the animator's object.
    struct Event {
        float time = 0;
        std::string function;
        Value argument;
    };

    std::string name;
    float length = 1;
    bool loop = false;
    std::vector<Curve> curves;
    std::vector<Event> events; // ordered by time

    /// Builds a clip from its JSON, or says (naming `source`) what is wrong with the data.
    static Result<std::shared_ptr<AnimationClip>> FromJson(const nlohmann::json& j,
                                                           const std::string& source);
    /// Index of the curve for `bone`'s `property`, or -1.
    int FindCurve(std::string_view bone, Property property) const;
};

// Every playing curve samples here once a frame: kept inline so the animator's loop does not call out.
inline Vector4 AnimationClip::Curve::Sample(float time, uint32_t& cursor) const {
    const uint32_t bits = std::bit_cast<uint32_t>(time);
    if (_memo.valid && _memo.time == bits) return _memo.value;
    const Vector4 v = SampleFrom(time, cursor);
    derived.valid = false;
    _memo.time = bits;
    _memo.value = v;
    _memo.valid = true;
    return v;
}

inline Vector4 AnimationClip::Curve::SampleFrom(float time, uint32_t& cursor) const {
    const size_t n = times.size();
    if (n == 1 || time <= times.front()) return values.front();
    if (time >= times.back()) return values.back();
    // The first key after `time`, as upper_bound finds it: times only increase, so a pair that holds
    // `time` is the one.
    size_t i = cursor;
    if (!(i >= 1 && i < n && times[i - 1] <= time && time < times[i])) {
        if (i + 1 < n && i >= 1 && times[i] <= time && time < times[i + 1])
            ++i;
        else
            i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
        if (i >= n) return values.back();
        cursor = static_cast<uint32_t>(i);
    }
    return Between(i, time);
}

inline Vector4 AnimationClip::Curve::Between(size_t i, float time) const {
    const float t0 = times[i - 1], t1 = times[i];
    const float h = t1 - t0;
    const float s = (time - t0) / h;
    Vector4 v;
    if (interpolation == Interpolation::Smooth) {
        const float s2 = s * s, s3 = s2 * s;
        const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
        v = values[i - 1] * h00 + tangents[i - 1] * (h10 * h) + values[i] * h01 + tangents[i] * (h11 * h);
    } else {
        v = values[i - 1] + (values[i] - values[i - 1]) * s;
    }
    return v;
}

} // namespace engine
