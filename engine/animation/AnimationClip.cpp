/*
 * Turns clip JSON into checked curves and events, and samples the curves at a given time. Loading
 * a ".clip.json" asset reads the text, parses it and calls FromJson, whose ReadClip takes the
 * plain settings first and then hands each curve to ReadCurve and each event to ReadEvent. Reading
 * stops at the first mistake, and ReadClip puts the source and the index in front of the message.
 * Sampling counts on what reading establishes: at least one key per curve, times in order, and
 * rotations stored as unit quaternions.
 */
#include "engine/animation/AnimationClip.h"

#include "engine/animation/PoseMath.h"
#include "engine/core/JsonText.h"
#include "engine/core/NumberRange.h"
#include "engine/core/Paths.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Assets.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace engine {

using json = nlohmann::json;

namespace {
using pose::Dot4;
using pose::YawOf;

// Scales to unit length; a vector of length 1e-8 or less gives the identity rotation, which avoids
// dividing by almost nothing.
Vector4 Normalize4(Vector4 v) {
    float m = std::sqrt(Dot4(v, v));
    return m > 1e-8f ? v * (1.0f / m) : Vector4(0, 0, 0, 1);
}

// Non-uniform Catmull-Rom slopes; a looping curve that closes on itself wraps its end slopes so the
// cycle has no kink at the seam.
void ComputeTangents(AnimationClip::Curve& c, bool wraps, float length) {
    const size_t n = c.times.size();
    c.tangents.assign(n, Vector4());
    // Linear curves, and smooth ones with fewer than three keys, keep the zero tangents assigned
    // above.
    if (c.interpolation != AnimationClip::Interpolation::Smooth || n < 3) return;
    // An inner slope is the change between the two neighbours over the time between them: values 0
    // and 6 at times 1 and 3 give 3 per second, whatever the middle key holds.
    for (size_t k = 1; k + 1 < n; ++k)
        c.tangents[k] = (c.values[k + 1] - c.values[k - 1]) * (1.0f / (c.times[k + 1] - c.times[k - 1]));
    if (wraps) {
        // The last key repeats the first (for quaternions maybe with the opposite sign).
        float s = Dot4(c.values[n - 1], c.values[0]) < 0.0f ? -1.0f : 1.0f;
        // The two intervals that meet at the seam, added up: keys at 0, 0.5, 1.5 and 2 in a clip
        // of length 2 give 0.5 + (2 - 1.5) = 1 second.
        float span = c.times[1] + (length - c.times[n - 2]);
        // The key before the seam is values[n - 2], since the last key stands at the same point of
        // the cycle as the first. Multiplying by s brings it to the first key's sign, and the last
        // slope gets that sign back.
        c.tangents[0] = (c.values[1] - c.values[n - 2] * s) * (1.0f / span);
        c.tangents[n - 1] = c.tangents[0] * s;
    }
}

// Checks the range as a double before narrowing, and leaves out untouched on failure.
bool ReadNumber(const json& j, float& out) {
    if (!j.is_number()) return false;
    double d = j.get<double>();
    if (!FitsFloat(d)) return false;
    out = static_cast<float>(d);
    return true;
}

// Fills c in two passes: first the object's keys, in whatever order they come, then the key list
// that the first pass found. On failure what holds the message and c may be half filled, so the
// caller must drop it.
bool ReadCurve(const json& cj, AnimationClip::Curve& c, float length, bool loop, std::string& what) {
    if (!cj.is_object()) {
        what = "a curve is an object {\"bone\", \"position\" | \"euler\" | \"quaternion\"}";
        return false;
    }
    // Also serves as the mark that a property was already seen, which is how a second one is
    // refused.
    const char* keyName = nullptr;
    int width = 3;
    for (auto& [k, v] : cj.items()) {
        if (k == "bone") {
            if (!v.is_string() || v.get<std::string>().empty()) {
                what = "\"bone\" must be a bone name";
                return false;
            }
            c.bone = v.get<std::string>();
        } else if (k == "position" || k == "euler" || k == "quaternion") {
            if (keyName) {
                what = "a curve animates one property (position, euler or quaternion)";
                return false;
            }
            keyName = k == "position" ? "position" : (k == "euler" ? "euler" : "quaternion");
            width = k == "quaternion" ? 4 : 3;
            c.property =
                k == "position" ? AnimationClip::Property::Position : AnimationClip::Property::Rotation;
        } else if (k == "interpolation") {
            if (v == "Linear")
                c.interpolation = AnimationClip::Interpolation::Linear;
            else if (v == "Smooth")
                c.interpolation = AnimationClip::Interpolation::Smooth;
            else {
                what = "\"interpolation\" is \"Linear\" or \"Smooth\"";
                return false;
            }
        } else if (k[0] != '$') {
            // Keys that begin with $ are skipped without an error. An empty key has '\0' in that
            // place and is refused here.
            what = fmt::format("unknown curve key \"{}\"", k);
            return false;
        }
    }
    if (c.bone.empty()) {
        what = "a curve needs a \"bone\"";
        return false;
    }
    if (!keyName) {
        what = "a curve needs \"position\", \"euler\" or \"quaternion\" keys";
        return false;
    }
    const json& keys = cj[keyName];
    if (!keys.is_array() || keys.empty()) {
        what = fmt::format("\"{}\" must be a non-empty list of keys", keyName);
        return false;
    }
    for (size_t i = 0; i < keys.size(); ++i) {
        const json& key = keys[i];
        // The time comes first, so position and euler keys hold four numbers and quaternion keys
        // five.
        if (!key.is_array() || static_cast<int>(key.size()) != width + 1) {
            what = fmt::format("key {}: expected [time, {}]", i, width == 4 ? "x, y, z, w" : "x, y, z");
            return false;
        }
        float f[5] = {0, 0, 0, 0, 0};
        for (int e = 0; e <= width; ++e)
            if (!ReadNumber(key[static_cast<size_t>(e)], f[e])) {
                what = fmt::format("key {}: expected numbers", i);
                return false;
            }
        // The small tolerance admits a time that rounding put just above the length; it is cut
        // back to the length when stored.
        if (f[0] < 0.0f || f[0] > length + 1e-6f) {
            what = fmt::format("key {}: time {} is outside the clip (0 to {})", i, f[0], length);
            return false;
        }
        // An equal time is refused as well as an earlier one; Sample's binary search relies on the
        // order.
        if (!c.times.empty() && f[0] <= c.times.back()) {
            what = fmt::format("key {}: times must increase", i);
            return false;
        }
        Vector4 v;
        if (c.property == AnimationClip::Property::Position) {
            v = {f[1], f[2], f[3], 0};
        } else if (width == 3) {
            // Converted once at load, so an euler curve is stored just like a quaternion one and
            // sampling needs no case for it.
            Quaternion q = Quaternion::Euler(f[1], f[2], f[3]);
            v = {q.x, q.y, q.z, q.w};
        } else {
            v = Vector4(f[1], f[2], f[3], f[4]);
            // This is the squared length, so a quaternion shorter than 0.0001 counts as zero.
            if (Dot4(v, v) < 1e-8f) {
                what = fmt::format("key {}: a quaternion cannot be zero", i);
                return false;
            }
            v = Normalize4(v);
        }
        // Neighbouring rotations in one hemisphere, so interpolation takes the short way.
        if (c.property == AnimationClip::Property::Rotation && !c.values.empty() &&
            Dot4(v, c.values.back()) < 0)
            v = v * -1.0f;
        c.times.push_back(std::min(f[0], length));
        c.values.push_back(v);
    }
    // A looping curve with several keys, the first at 0, is closed at the clip's end: keys at 0
    // and 0.4 in a clip of length 1 gain a third at 1 with the first value. A curve with one key
    // or a later start gains nothing, and Sample holds its end values.
    bool wraps = false;
    if (loop && c.times.size() > 1 && c.times.front() == 0.0f) {
        if (c.times.back() < length) {
            Vector4 first = c.values.front();
            if (c.property == AnimationClip::Property::Rotation && Dot4(first, c.values.back()) < 0)
                first = first * -1.0f;
            c.times.push_back(length);
            c.values.push_back(first);
        }
        wraps = true;
    }
    // Must come after the closing key is added, as it makes one tangent for each key.
    ComputeTangents(c, wraps, length);
    return true;
}

bool ReadEvent(const json& ej, AnimationClip::Event& e, float length, std::string& what) {
    if (!ej.is_object()) {
        what = "an event is an object {\"time\", \"function\"}";
        return false;
    }
    // Zero is a valid time, so whether one was given is tracked apart from its value.
    bool hasTime = false, hasArg = false;
    for (auto& [k, v] : ej.items()) {
        if (k == "time") {
            if (!ReadNumber(v, e.time) || e.time < 0.0f || e.time > length + 1e-6f) {
                what = fmt::format("\"time\" must be a number from 0 to the clip length {}", length);
                return false;
            }
            e.time = std::min(e.time, length);
            hasTime = true;
        } else if (k == "function") {
            if (!v.is_string() || v.get<std::string>().empty()) {
                what = "\"function\" must be an operation name";
                return false;
            }
            e.function = v.get<std::string>();
        } else if (k == "int" || k == "float" || k == "string") {
            if (hasArg) {
                what = "an event has at most one argument (int, float or string)";
                return false;
            }
            hasArg = true;
            // The JSON parser stores non-negative integers as unsigned and negative ones as
            // signed, so each is range-checked in its own type before the cast to int. A number
            // written as 2.0 is a float there and is refused for "int", while "float" also takes a
            // plain 2.
            if (k == "int" && v.is_number_integer() && v.is_number_unsigned() &&
                FitsInteger<int>(v.get<uint64_t>()))
                e.argument = Value(static_cast<int>(v.get<uint64_t>()));
            else if (k == "int" && v.is_number_integer() && !v.is_number_unsigned() &&
                     FitsInteger<int>(v.get<int64_t>()))
                e.argument = Value(static_cast<int>(v.get<int64_t>()));
            else if (k == "float" && v.is_number() && FitsFloat(v.get<double>()))
                e.argument = Value(static_cast<float>(v.get<double>()));
            else if (k == "string" && v.is_string())
                e.argument = Value(v.get<std::string>());
            else {
                what = fmt::format("\"{}\" has the wrong kind of value", k);
                return false;
            }
        } else if (k[0] != '$') {
            what = fmt::format("unknown event key \"{}\"", k);
            return false;
        }
    }
    if (!hasTime || e.function.empty()) {
        what = "an event needs a \"time\" and a \"function\"";
        return false;
    }
    return true;
}

// Clip files load through the asset cache, so every controller that names a clip shares it.
const bool g_clipLoader = [] {
    // Runs while static objects are initialised; the bool exists only to make this call happen.
    Assets::RegisterLoader<AnimationClip>(
        {".clip.json"}, [](const std::string& abs) -> Result<std::shared_ptr<void>> {
            std::string text;
            if (!Paths::ReadFile(abs, text)) return Error{abs + ": cannot read the clip"};
            // The engine's reader: the same value as nlohmann's parse, in about half the time.
            json j = TryParseJson(text);
            // Broken text comes back as a discarded value and not as an exception, so it has to be
            // caught before FromJson reads it.
            if (j.is_discarded()) return Error{abs + ": not valid JSON"};
            auto clip = AnimationClip::FromJson(j, abs);
            if (!clip) return clip.GetError();
            // The file's name replaces any "name" in the JSON: Run.clip.json becomes "Run".
            // path::stem() would take off only ".json" and leave "Run.clip".
            std::string stem = std::filesystem::path(abs).filename().string();
            if (auto dot = stem.find(".clip.json"); dot != std::string::npos) stem.resize(dot);
            (*clip)->name = stem;
            // The converted pointer shares ownership with the typed one, so the clip is still
            // destroyed as an AnimationClip.
            return std::shared_ptr<void>(*clip);
        });
    return true;
}();

} // namespace

// A blend of two unit quaternions is in general shorter than one: the plain midpoint of (0, 0, 0,
// 1) and (0, 1, 0, 0) has length 0.71. Rotations are therefore scaled back to unit length, while
// positions pass through as sampled.
Vector4 AnimationClip::Curve::Evaluate(float time) const {
    Vector4 v = Sample(time);
    return property == Property::Rotation ? Normalize4(v) : v;
}

// Outside the keys the nearest end value holds. Inside, upper_bound finds the first key later than
// time, the one that ends the interval: with keys at 0, 1 and 2, time 1 gives i = 2. The curve
// must have at least one key, as front() and back() are read unchecked.
Vector4 AnimationClip::Curve::Sample(float time) const {
    const size_t n = times.size();
    if (n == 1 || time <= times.front()) return values.front();
    if (time >= times.back()) return values.back();
    const size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
    return i < n ? Between(i, time) : values.back(); // past the end only for a time that is not a number
}

namespace {
using Curve = AnimationClip::Curve;
using Property = AnimationClip::Property;

// Returns null with error set at the first mistake. The length and loop flag get a pass of their
// own, because the JSON may list them after the curves and events that are checked against them.
std::shared_ptr<AnimationClip> ReadClip(const json& j, const std::string& source, std::string& error) {
    if (!j.is_object()) {
        error = source + ": a clip is a JSON object";
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "clip";
    for (auto& [k, v] : j.items()) {
        if (k == "length") {
            if (!ReadNumber(v, clip->length) || clip->length <= 0.0f) {
                error = source + ": \"length\" must be a positive number of seconds";
                return nullptr;
            }
        } else if (k == "loop") {
            if (!v.is_boolean()) {
                error = source + ": \"loop\" must be true or false";
                return nullptr;
            }
            clip->loop = v.get<bool>();
        } else if (k == "name") {
            if (!v.is_string()) {
                error = source + ": \"name\" must be a string";
                return nullptr;
            }
            clip->name = v.get<std::string>();
        } else if (k != "curves" && k != "events" && k[0] != '$') {
            error = fmt::format("{}: unknown clip key \"{}\"", source, k);
            return nullptr;
        }
    }
    // The loop above checks the length only where it appears, so a clip without one is caught
    // here.
    if (!j.contains("length")) {
        error = source + ": a clip needs a \"length\"";
        return nullptr;
    }
    if (j.contains("curves")) {
        const json& cs = j["curves"];
        if (!cs.is_array()) {
            error = source + ": \"curves\" must be a list";
            return nullptr;
        }
        for (size_t i = 0; i < cs.size(); ++i) {
            Curve c;
            std::string what;
            if (!ReadCurve(cs[i], c, clip->length, clip->loop, what)) {
                // Names the bone where it can. ReadCurve may have failed on the bone itself, so
                // its presence and type are tested again.
                std::string bone = cs[i].is_object() && cs[i].contains("bone") && cs[i]["bone"].is_string()
                                       ? " (" + cs[i]["bone"].get<std::string>() + ")"
                                       : "";
                error = fmt::format("{}: curves[{}]{}: {}", source, i, bone, what);
                return nullptr;
            }
            // Euler and quaternion curves both count as rotation, so one bone cannot have one of
            // each. A position curve beside a rotation curve is allowed.
            if (clip->FindCurve(c.bone, c.property) >= 0) {
                error = fmt::format("{}: curves[{}]: {} already has a {} curve", source, i, c.bone,
                                    c.property == Property::Position ? "position" : "rotation");
                return nullptr;
            }
            clip->curves.push_back(std::move(c));
        }
    }
    if (j.contains("events")) {
        const json& es = j["events"];
        if (!es.is_array()) {
            error = source + ": \"events\" must be a list";
            return nullptr;
        }
        for (size_t i = 0; i < es.size(); ++i) {
            AnimationClip::Event e;
            std::string what;
            if (!ReadEvent(es[i], e, clip->length, what)) {
                error = fmt::format("{}: events[{}]: {}", source, i, what);
                return nullptr;
            }
            clip->events.push_back(std::move(e));
        }
        // Events may be written in any order; the stable sort keeps those with equal times as the
        // file lists them.
        std::stable_sort(
            clip->events.begin(), clip->events.end(),
            [](const AnimationClip::Event& a, const AnimationClip::Event& b) { return a.time < b.time; });
    }
    return clip;
}

} // namespace

Result<std::shared_ptr<AnimationClip>> AnimationClip::FromJson(const json& j, const std::string& source) {
    std::string error;
    auto clip = ReadClip(j, source, error);
    if (!clip) return Error{error};
    return clip;
}

// Returns the index of the first match, or -1. In a clip read from JSON that match is the only
// one, since ReadClip calls this to refuse duplicates before it adds a curve.
int AnimationClip::FindCurve(std::string_view bone, Property property) const {
    for (size_t i = 0; i < curves.size(); ++i)
        if (curves[i].property == property && curves[i].bone == bone) return static_cast<int>(i);
    return -1;
}

} // namespace engine
