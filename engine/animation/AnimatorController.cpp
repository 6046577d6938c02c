/*
 * Builds an AnimatorController from JSON, either through the asset loader registered for
 * ".controller.json" or through a direct call to FromJson. A Parser fills the controller in one
 * pass and resolves names to indices as it goes, so rootBone and parameters are read before
 * layers, and a layer's state names before its transitions. Work that needs the complete set of
 * bones and clips, such as finding the root bone's index and setting drivesAll, comes last. Bad
 * input is thrown as ParseError with the place it was found, and FromJson hands it back as an
 * Error. The Find functions at the end serve the parser and later callers alike, and return -1
 * when there is no match.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/Animator.h"
#include "engine/animation/PoseMath.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/NumberRange.h"
#include "engine/core/Paths.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Reflect.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace engine {

namespace {
using pose::Dot4;
using pose::YawOf;

using Controller = AnimatorController;

// Thrown inside the parser only; FromJson turns it into the returned error.
struct ParseError {
    // Holds the place as well as the problem, so FromJson returns it without adding the source
    // again.
    std::string message;
};

// Being noreturn, it can end a branch or a check without a dummy return value. Places are nested
// with colons, so a message reads like "x.controller.json: parameters[2]: expected ...".
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw ParseError{where + ": " + what};
}

// The range is tested on the double before narrowing, so a value such as 1e300 is refused and does
// not reach the float. The type test comes first because get<double>() throws nlohmann's own
// exception on a string or an object.
float Number(const json& v, const std::string& where, const char* key) {
    if (!v.is_number() || !FitsFloat(v.get<double>()))
        Fail(where, fmt::format("\"{}\" must be a number", key));
    return v.get<float>();
}

// Strict about the type: 0 and 1 are refused, as are the strings "true" and "false".
bool Bool(const json& v, const std::string& where, const char* key) {
    if (!v.is_boolean()) Fail(where, fmt::format("\"{}\" must be true or false", key));
    return v.get<bool>();
}

// An empty string is refused like a wrong type, so names read through here have at least one
// character. Values that may be empty, such as a state's tag, are read without it.
std::string String(const json& v, const std::string& where, const char* key) {
    if (!v.is_string() || v.get<std::string>().empty())
        Fail(where, fmt::format("\"{}\" must be a non-empty string", key));
    return v.get<std::string>();
}

// Meant for a single Run on a fresh controller: it appends to the controller's lists and does not
// clear them. When it throws, the controller is left half filled and has to be dropped, which
// FromJson does.
class Parser {
public:
    Parser(Controller& c, std::string folder) : _c(c), _folder(std::move(folder)) {}

    // Checks the top-level keys, then reads the sections in the order they depend on each other.
    // Keys that begin with '$' are skipped here and in the nested objects, which leaves room for
    // notes in the JSON; other unknown keys are errors, so a misspelt key is reported and not
    // silently ignored.
    void Run(const json& j) {
        const std::string& src = _c.source;
        if (!j.is_object()) Fail(src, "a controller is a JSON object");
        for (auto& [k, v] : j.items())
            if (k != "parameters" && k != "layers" && k != "rootBone" && k[0] != '$')
                Fail(src, fmt::format("unknown controller key \"{}\"", k));
        // Has to come before the layers, because ReadClip looks up the root bone's curves by this
        // name while it reads each clip.
        if (j.contains("rootBone")) _c.rootBone = String(j["rootBone"], src, "rootBone");
        // Conditions, blend trees and speed parameters are turned into parameter indices while the
        // layers are read, so the parameter list must be complete by then.
        if (j.contains("parameters")) ReadParameters(j["parameters"]);
        if (!j.contains("layers") || !j["layers"].is_array() || j["layers"].empty())
            Fail(src, "a controller needs a non-empty list \"layers\"");
        for (size_t i = 0; i < j["layers"].size(); ++i)
            ReadLayer(j["layers"][i], i);
        // Bones are added by clips and masks during the layer pass, so the lookup waits until that
        // is over. The index is -1 when no curve and no mask names the root bone.
        _c.rootBoneIndex = _c.FindBone(_c.rootBone);
        MarkClipsThatDriveAll();
        // Reached only when the whole controller has been read; a controller that fails to load
        // reports its error without these warnings.
        for (const auto& [type, states] : _unregistered)
            Log::Warningf("{}: behaviour type \"{}\" is not registered; these states run without it: {}", src,
                          type, states);
    }

private:
    // A clip that alone moves everything the controller's clips move leaves no bone to the rest pose,
    // so an animator playing it alone need not lay the rest pose down first.
    void MarkClipsThatDriveAll() {
        // One byte per bone: bit 1 for a position curve, bit 2 for a curve of another property. A
        // bone with both gets 3. Position and the rest are kept apart because a clip that only
        // rotates a bone still leaves its position to the rest pose.
        auto mask = [&](const Controller::ClipMotion& m) {
            std::vector<uint8_t> bits(_c.bones.size(), 0);
            for (size_t i = 0; i < m.clip->curves.size(); ++i)
                bits[static_cast<size_t>(m.curveBone[i])] |=
                    m.clip->curves[i].property == AnimationClip::Property::Position ? 1 : 2;
            return bits;
        };
        // The union over all clips of all layers, filled by the first pass below.
        std::vector<uint8_t> all(_c.bones.size(), 0);
        // Visits the clip of a plain clip state and the clips of a blend tree's children. A blend
        // tree's own `clip` is not filled by ReadBlendTree, hence the test of the kind before it
        // is passed on.
        auto each = [&](auto&& fn) {
            for (auto& l : _c.layers)
                for (auto& s : l.states) {
                    if (s.motion.kind == Controller::Motion::Kind::Clip) fn(s.motion.clip);
                    for (auto& ch : s.motion.children)
                        fn(ch.motion);
                }
        };
        // Two passes are needed, since a clip can only be compared once the union is complete. Say
        // clip A moves and turns the hips (3) and clip B only turns them (2): the union is 3, so A
        // gets drivesAll and B does not.
        each([&](Controller::ClipMotion& m) {
            const auto bits = mask(m);
            for (size_t b = 0; b < all.size(); ++b)
                all[b] |= bits[b];
        });
        each([&](Controller::ClipMotion& m) { m.drivesAll = mask(m) == all; });
    }

    // Appends the parameters in file order. That position is the index which conditions, blend
    // trees and states store, so the list must not be reordered after the layers are read.
    void ReadParameters(const json& ps) {
        const std::string where = _c.source + ": parameters";
        if (!ps.is_array()) Fail(where, "expected a list");
        for (size_t i = 0; i < ps.size(); ++i) {
            const json& p = ps[i];
            std::string at = fmt::format("{}[{}]", where, i);
            if (!p.is_object()) Fail(at, "a parameter is {\"name\", \"type\", \"default\"}");
            Controller::Parameter out;
            for (auto& [k, v] : p.items())
                if (k != "name" && k != "type" && k != "default" && k[0] != '$')
                    Fail(at, fmt::format("unknown parameter key \"{}\"", k));
            if (!p.contains("name")) Fail(at, "a parameter needs a \"name\"");
            out.name = String(p["name"], at, "name");
            // From here on errors show the name next to the index, as in "parameters[0] (Speed)".
            at += " (" + out.name + ")";
            out.nameHash = Animator::StringToHash(out.name);
            // A missing type becomes an empty string, which matches none of the names below and
            // ends in the same error as a wrong one.
            std::string type = p.contains("type") ? String(p["type"], at, "type") : "";
            if (type == "Float")
                out.type = Controller::ParameterType::Float;
            else if (type == "Int")
                out.type = Controller::ParameterType::Int;
            else if (type == "Bool")
                out.type = Controller::ParameterType::Bool;
            else if (type == "Trigger")
                out.type = Controller::ParameterType::Trigger;
            else
                Fail(at, "\"type\" is Float, Int, Bool or Trigger");
            if (p.contains("default")) {
                const json& d = p["default"];
                switch (out.type) {
                case Controller::ParameterType::Float:
                    out.defaultFloat = Number(d, at, "default");
                    break;
                case Controller::ParameterType::Int:
                    // Unsigned and signed values are tested apart because nlohmann stores them
                    // differently, and reading a huge unsigned value as int64_t would change it
                    // before the test. 3000000000 is refused as too large for an int, and 2.0
                    // because it is not stored as an integer.
                    if (!d.is_number_integer() ||
                        (d.is_number_unsigned() && !FitsInteger<int>(d.get<uint64_t>())) ||
                        (!d.is_number_unsigned() && !FitsInteger<int>(d.get<int64_t>())))
                        Fail(at, "\"default\" of an Int must be an integer");
                    // Int parameters share defaultFloat with Float parameters; there is no
                    // separate integer default.
                    out.defaultFloat = static_cast<float>(d.get<int64_t>());
                    break;
                // Bool and Trigger both end up here, so a trigger may start out set.
                default:
                    out.defaultBool = Bool(d, at, "default");
                }
            }
            // Compares hashes, not names, because parameters are looked up by hash afterwards. Two
            // different names with the same hash are refused as well, which keeps every id tied to
            // one parameter.
            if (_c.FindParameter(out.nameHash) >= 0) Fail(at, "a parameter of this name exists already");
            _c.parameters.push_back(std::move(out));
        }
    }

    // Returns the bone's index and appends the name the first time it is seen: "Hips" gets 0,
    // "Spine" 1, and a second "Hips" 0 again. Bones are not removed or reordered, so indices
    // already stored in curveBone and in masks stay valid.
    int AddBone(const std::string& name) {
        int i = _c.FindBone(name);
        if (i >= 0) return i;
        _c.bones.push_back(name);
        return static_cast<int>(_c.bones.size()) - 1;
    }

    // Loads or parses the clip, then works out what depends on this controller: bone indices, key
    // slots and root travel. These live in the ClipMotion and not in the clip, so one clip can be
    // used in several places with different values.
    Controller::ClipMotion ReadClip(const json& v, const std::string& at) {
        Controller::ClipMotion m;
        if (v.is_string()) {
            std::string rel = v.get<std::string>();
            if (rel.empty()) Fail(at, "\"clip\" must name a clip file");
            // Paths are relative to the controller's folder. The normalising works on the text
            // alone, without looking at the disk: folder "animation" and "../clips/run.json" give
            // "clips/run.json". It also gives differently written paths to one file the same form.
            std::string abs = (std::filesystem::path(_folder) / rel).lexically_normal().generic_string();
            auto clip = Assets::TryLoad<AnimationClip>(abs);
            if (!clip)
                Fail(at,
                     clip.GetError().message.empty() ? "the clip cannot be loaded" : clip.GetError().message);
            m.clip = *clip;
        } else if (v.is_object()) {
            auto clip = AnimationClip::FromJson(v, at + ": inline clip");
            // The place was already passed to the clip's reader, so its message goes on as it is.
            if (!clip) throw ParseError{clip.GetError().message};
            m.clip = *clip;
        } else {
            Fail(at, "\"clip\" is a clip file path or an inline clip object");
        }
        // Keeps curveBone parallel to the clip's curves: curveBone[i] is the bone that curves[i]
        // moves.
        for (const auto& curve : m.clip->curves)
            m.curveBone.push_back(AddBone(curve.bone));
        // Reserves one slot per curve for this use of the clip. With 30 curves in the first clip
        // and 12 in the second, they start at 0 and 30, and keySlots ends at 42. A clip used by
        // two states gets two separate ranges, so the uses do not share slots.
        m.keySlot = _c.keySlots;
        _c.keySlots += static_cast<int>(m.clip->curves.size());
        // A negative index means that the clip has no such curve for the root bone; the start and
        // end values below then keep their defaults.
        m.rootPositionCurve = m.clip->FindCurve(_c.rootBone, AnimationClip::Property::Position);
        m.rootRotationCurve = m.clip->FindCurve(_c.rootBone, AnimationClip::Property::Rotation);
        if (m.rootPositionCurve >= 0) {
            const auto& c = m.clip->curves[static_cast<size_t>(m.rootPositionCurve)];
            m.rootStart = c.Evaluate(0).xyz();
            m.rootEnd = c.Evaluate(m.clip->length).xyz();
        }
        if (m.rootRotationCurve >= 0) {
            const auto& c = m.clip->curves[static_cast<size_t>(m.rootRotationCurve)];
            m.yawStart = YawOf(c.Evaluate(0));
            // The end is stored as the start plus the signed difference, not as the yaw read from
            // the last key, which may have wrapped round. In degrees, going from 170 to -170 is a
            // turn of 20, so the end is stored as 190 and end minus start gives the turn directly.
            m.yawEnd = m.yawStart + Mathf::DeltaAngle(m.yawStart, YawOf(c.Evaluate(m.clip->length)));
        }
        return m;
    }

    // Reads a one-parameter blend: each child is a clip with the parameter value it belongs to.
    // The children are stored in the order of the file, which the threshold check below makes
    // ascending.
    Controller::Motion ReadBlendTree(const json& b, const std::string& at) {
        Controller::Motion m;
        m.kind = Controller::Motion::Kind::Blend1D;
        if (!b.is_object()) Fail(at, "\"blendTree\" is {\"parameter\", \"children\"}");
        for (auto& [k, v] : b.items())
            if (k != "parameter" && k != "children" && k != "damping" && k[0] != '$')
                Fail(at, fmt::format("unknown blend tree key \"{}\"", k));
        if (b.contains("damping")) {
            m.damping = Number(b["damping"], at, "damping");
            if (m.damping < 0) Fail(at, "\"damping\" cannot be negative");
        }
        if (!b.contains("parameter")) Fail(at, "a blend tree needs a \"parameter\"");
        std::string pname = String(b["parameter"], at, "parameter");
        // Fails on an unknown name, so the index can be used for the type lookup without a further
        // check.
        m.blendParameter = ParameterIndex(pname, at);
        auto type = _c.parameters[static_cast<size_t>(m.blendParameter)].type;
        if (type != Controller::ParameterType::Float && type != Controller::ParameterType::Int)
            Fail(at, fmt::format("a blend tree needs a Float parameter, \"{}\" is not one", pname));
        if (!b.contains("children") || !b["children"].is_array() || b["children"].empty())
            Fail(at, "a blend tree needs a non-empty list \"children\"");
        for (size_t i = 0; i < b["children"].size(); ++i) {
            const json& cj = b["children"][i];
            std::string cat = fmt::format("{}: children[{}]", at, i);
            if (!cj.is_object() || !cj.contains("clip") || !cj.contains("threshold"))
                Fail(cat, "a child is {\"clip\", \"threshold\"}");
            for (auto& [k, v] : cj.items())
                if (k != "clip" && k != "threshold" && k[0] != '$')
                    Fail(cat, fmt::format("unknown blend child key \"{}\"", k));
            Controller::BlendChild child;
            child.motion = ReadClip(cj["clip"], cat);
            child.threshold = Number(cj["threshold"], cat, "threshold");
            // Strictly increasing, so equal thresholds are refused too: 0, 1.5, 1.5 fails at
            // children[2]. This means neighbouring children have a gap above zero between them,
            // which interpolation can divide by.
            if (!m.children.empty() && child.threshold <= m.children.back().threshold)
                Fail(cat, "thresholds must increase");
            m.children.push_back(std::move(child));
        }
        return m;
    }

    // The throwing counterpart of FindParameter: what it returns is a valid index into
    // _c.parameters.
    int ParameterIndex(const std::string& name, const std::string& at) {
        int i = _c.FindParameter(Animator::StringToHash(name));
        if (i < 0) Fail(at, fmt::format("unknown parameter \"{}\"", name));
        return i;
    }

    // Checks that the mode suits the parameter's type while loading, so a condition that makes no
    // sense is an error in the file and not a transition that silently misbehaves.
    Controller::Condition ReadCondition(const json& cj, const std::string& at) {
        if (!cj.is_object() || !cj.contains("parameter"))
            Fail(at, "a condition is {\"parameter\", \"mode\", \"threshold\"}");
        for (auto& [k, v] : cj.items())
            if (k != "parameter" && k != "mode" && k != "threshold" && k[0] != '$')
                Fail(at, fmt::format("unknown condition key \"{}\"", k));
        Controller::Condition c;
        std::string pname = String(cj["parameter"], at, "parameter");
        c.parameter = ParameterIndex(pname, at);
        auto type = _c.parameters[static_cast<size_t>(c.parameter)].type;
        // Without a mode the condition is "If", so {"parameter": "Jump"} is enough for a bool or a
        // trigger.
        std::string mode = cj.contains("mode") ? String(cj["mode"], at, "mode") : "If";
        using M = Controller::ConditionMode;
        using T = Controller::ParameterType;
        static const std::map<std::string, M> modes{{"If", M::If},           {"IfNot", M::IfNot},
                                                    {"Greater", M::Greater}, {"Less", M::Less},
                                                    {"Equals", M::Equals},   {"NotEqual", M::NotEqual}};
        auto it = modes.find(mode);
        if (it == modes.end()) Fail(at, fmt::format("unknown condition mode \"{}\"", mode));
        c.mode = it->second;
        // Stays false unless the type suits the mode. Triggers take only If; Equals and NotEqual
        // are for Int alone, so a Float has to be tested with Greater or Less.
        bool fits = false;
        switch (c.mode) {
        case M::If:
            fits = type == T::Bool || type == T::Trigger;
            break;
        case M::IfNot:
            fits = type == T::Bool;
            break;
        case M::Greater:
        case M::Less:
            fits = type == T::Float || type == T::Int;
            break;
        case M::Equals:
        case M::NotEqual:
            fits = type == T::Int;
            break;
        }
        // Indexed by the value of ParameterType, so the names must be kept in the order of that
        // enum.
        static const char* typeNames[] = {"Float", "Int", "Bool", "Trigger"};
        if (!fits)
            Fail(at, fmt::format("mode {} does not apply to the {} parameter \"{}\"", mode,
                                 typeNames[static_cast<int>(type)], pname));
        // A threshold is required by the comparing modes and refused by If and IfNot, where it
        // would have no effect.
        bool needsThreshold = c.mode != M::If && c.mode != M::IfNot;
        if (needsThreshold) {
            if (!cj.contains("threshold")) Fail(at, fmt::format("mode {} needs a \"threshold\"", mode));
            c.threshold = Number(cj["threshold"], at, "threshold");
        } else if (cj.contains("threshold")) {
            Fail(at, fmt::format("mode {} takes no threshold", mode));
        }
        return c;
    }

    // Reads one transition of a state or, with `anyState`, of the layer's any-state list. The
    // layer must already hold the names of all its states, because "to" is resolved to an index at
    // once. Rules that involve more than one key are checked after the loop, so the order of the
    // keys makes no difference.
    Controller::Transition ReadTransition(const json& tj, const std::string& at,
                                          const Controller::Layer& layer, bool anyState) {
        if (!tj.is_object()) Fail(at, "a transition is an object {\"to\", \"conditions\", ...}");
        Controller::Transition t;
        bool exitTimeGiven = false;
        for (auto& [k, v] : tj.items()) {
            if (k == "to") {
                std::string to = String(v, at, "to");
                t.destination = StateIndex(layer, to);
                if (t.destination < 0) Fail(at, fmt::format("unknown state \"{}\"", to));
            } else if (k == "conditions") {
                if (!v.is_array()) Fail(at, "\"conditions\" must be a list");
                for (size_t i = 0; i < v.size(); ++i)
                    t.conditions.push_back(ReadCondition(v[i], fmt::format("{}: conditions[{}]", at, i)));
            } else if (k == "hasExitTime") {
                t.hasExitTime = Bool(v, at, "hasExitTime");
            } else if (k == "exitTime") {
                t.exitTime = Number(v, at, "exitTime");
                exitTimeGiven = true;
                if (t.exitTime < 0) Fail(at, "\"exitTime\" cannot be negative");
            } else if (k == "duration") {
                t.duration = Number(v, at, "duration");
                if (t.duration < 0) Fail(at, "\"duration\" cannot be negative");
            } else if (k == "fixedDuration") {
                t.fixedDuration = Bool(v, at, "fixedDuration");
            } else if (k == "offset") {
                t.offset = Number(v, at, "offset");
            } else if (k == "canTransitionToSelf") {
                if (!anyState) Fail(at, "only any-state transitions have \"canTransitionToSelf\"");
                t.canTransitionToSelf = Bool(v, at, "canTransitionToSelf");
            } else if (k[0] != '$') {
                Fail(at, fmt::format("unknown transition key \"{}\"", k));
            }
        }
        // Catches a missing "to"; an unknown state name has already failed inside the loop. It
        // relies on a new Transition starting with a negative destination.
        if (t.destination < 0) Fail(at, "a transition needs a destination \"to\"");
        // Writing an exit time means using it, unless hasExitTime says otherwise.
        if (exitTimeGiven && !tj.contains("hasExitTime")) t.hasExitTime = true;
        // Comes after the line that switches hasExitTime on, so writing just "exitTime" on an
        // any-state transition is refused too. With "hasExitTime": false beside it, the exit time
        // is accepted and stays unused.
        if (anyState && t.hasExitTime) Fail(at, "an any-state transition has no exit time");
        if (!t.hasExitTime && t.conditions.empty())
            Fail(at, "a transition needs conditions or an exit time (it would fire at once, forever)");
        return t;
    }

    // Finds a state by its exact name in a layer still being built, which is not yet part of the
    // controller and so out of FindState's reach. Returns -1 when there is none; ReadLayer uses
    // that to detect duplicates.
    static int StateIndex(const Controller::Layer& layer, const std::string& name) {
        for (size_t i = 0; i < layer.states.size(); ++i)
            if (layer.states[i].name == name) return static_cast<int>(i);
        return -1;
    }

    // Stores a type name and a set of fields per behaviour; no behaviour object is kept. When the
    // type is registered, the fields are tried out on a temporary object so that mistakes show up
    // at load time.
    void ReadBehaviours(const json& bs, Controller::State& s, const std::string& at) {
        if (!bs.is_array()) Fail(at, "\"behaviours\" must be a list");
        for (size_t i = 0; i < bs.size(); ++i) {
            std::string bat = fmt::format("{}: behaviours[{}]", at, i);
            const json& b = bs[i];
            if (!b.is_object() || !b.contains("type")) Fail(bat, "a behaviour is {\"type\", fields...}");
            Controller::BehaviourSpec spec;
            spec.typeName = String(b["type"], bat, "type");
            // A copy without "type" and the '$' keys, so that ReadFields sees just the behaviour's
            // own fields. The spec shares ownership of it, which makes it independent of the JSON
            // being parsed.
            auto fields = std::make_shared<json>(json::object());
            for (auto& [k, v] : b.items())
                if (k != "type" && k[0] != '$') (*fields)[k] = v;
            spec.fields = fields;
            if (const TypeInfo* type = TypeRegistry::Find(spec.typeName)) {
                // A registered type must be a behaviour and its fields must read.
                std::unique_ptr<Object> probe(type->createObject ? type->createObject() : nullptr);
                if (!probe || !dynamic_cast<StateBehaviour*>(probe.get()))
                    Fail(bat, fmt::format("{} is not a state behaviour type", spec.typeName));
                std::vector<LoadError> errors;
                LoadContext ctx;
                ctx.file = _c.source;
                ctx.objectPath = s.name;
                ctx.errors = &errors;
                ctx.allowObjectRefs = false;
                ReadFields(*type, type->selfFromObject(probe.get()), *spec.fields, ctx);
                // ReadFields collects all its errors, but only the first is reported, since Fail
                // ends the parse.
                if (!errors.empty()) Fail(bat, errors.front().field + ": " + errors.front().message);
            } else {
                // Game behaviours may register later than the engine's assets load; the state runs
                // without the behaviour until its type exists. Reported once per type.
                auto& states = _unregistered[spec.typeName];
                // Builds the list for the warning in Run, for example "Idle", "Run".
                states += (states.empty() ? "" : ", ") + ("\"" + s.name + "\"");
            }
            s.behaviours.push_back(std::move(spec));
        }
    }

    // Fills in a state whose name and hashes ReadLayer has already set. The reference into
    // layer.states stays valid because no state is added during this second pass. A state with
    // neither a clip nor a blend tree is accepted and keeps its default motion.
    void ReadState(const json& sj, Controller::Layer& layer, size_t index, const std::string& at) {
        Controller::State& s = layer.states[index];
        if (sj.contains("clip") && sj.contains("blendTree")) Fail(at, "a state plays a clip or a blend tree");
        for (auto& [k, v] : sj.items()) {
            if (k == "clip") {
                s.motion.kind = Controller::Motion::Kind::Clip;
                s.motion.clip = ReadClip(v, at);
            } else if (k == "blendTree") {
                s.motion = ReadBlendTree(v, at + ": blendTree");
            } else if (k == "speed") {
                s.speed = Number(v, at, "speed");
            } else if (k == "speedParameter") {
                std::string p = String(v, at, "speedParameter");
                s.speedParameter = ParameterIndex(p, at);
                if (_c.parameters[static_cast<size_t>(s.speedParameter)].type !=
                    Controller::ParameterType::Float)
                    Fail(at, fmt::format("the speed parameter \"{}\" must be a Float", p));
            } else if (k == "tag") {
                // Read without String, so an empty tag is allowed.
                if (!v.is_string()) Fail(at, "\"tag\" must be a string");
                s.tag = v.get<std::string>();
                s.tagHash = Animator::StringToHash(s.tag);
            } else if (k == "behaviours") {
                // "name" and "transitions" are let through because ReadLayer handles them.
                ReadBehaviours(v, s, at);
            } else if (k != "name" && k != "transitions" && k[0] != '$') {
                Fail(at, fmt::format("unknown state key \"{}\"", k));
            }
        }
    }

    // Goes over the states twice: first to enter all names, then to read the contents and
    // transitions. The layer is built as a local object and moved into the controller at the end.
    void ReadLayer(const json& lj, size_t li) {
        std::string at = fmt::format("{}: layers[{}]", _c.source, li);
        if (!lj.is_object()) Fail(at, "a layer is {\"name\", \"states\", ...}");
        Controller::Layer layer;
        layer.name =
            lj.contains("name") ? String(lj["name"], at, "name") : (li == 0 ? "Base Layer" : "Layer");
        // Replaces the index by the name in the errors that follow.
        at = fmt::format("{}: layer \"{}\"", _c.source, layer.name);
        for (auto& [k, v] : lj.items())
            if (k != "name" && k != "weight" && k != "ikPass" && k != "mask" && k != "defaultState" &&
                k != "states" && k != "anyState" && k[0] != '$')
                Fail(at, fmt::format("unknown layer key \"{}\"", k));
        // Out of range weights are pulled into 0 to 1 without an error: 1.5 becomes 1 and -0.2
        // becomes 0.
        if (lj.contains("weight")) layer.defaultWeight = Mathf::Clamp01(Number(lj["weight"], at, "weight"));
        if (lj.contains("ikPass")) layer.ikPass = Bool(lj["ikPass"], at, "ikPass");
        if (!lj.contains("states") || !lj["states"].is_array() || lj["states"].empty())
            Fail(at, "a layer needs a non-empty list \"states\"");
        const json& states = lj["states"];
        // Names first, so transitions may point at states written further down.
        for (size_t i = 0; i < states.size(); ++i) {
            const json& sj = states[i];
            std::string sat = fmt::format("{}: states[{}]", at, i);
            if (!sj.is_object() || !sj.contains("name")) Fail(sat, "a state needs a \"name\"");
            Controller::State s;
            s.name = String(sj["name"], sat, "name");
            // Names need to be unique within a layer only; another layer may have a state of the
            // same name.
            if (StateIndex(layer, s.name) >= 0) Fail(sat, fmt::format("state \"{}\" exists already", s.name));
            s.nameHash = Animator::StringToHash(s.name);
            // The path is the layer's name, a dot and the state's name, as in "Base Layer.Run".
            // FindState accepts this hash as well as that of the bare name.
            s.fullPathHash = Animator::StringToHash(layer.name + "." + s.name);
            s.tagHash = Animator::StringToHash("");
            layer.states.push_back(std::move(s));
        }
        for (size_t i = 0; i < states.size(); ++i) {
            std::string sat = fmt::format("{}: state \"{}\"", at, layer.states[i].name);
            ReadState(states[i], layer, i, sat);
            if (states[i].contains("transitions")) {
                const json& ts = states[i]["transitions"];
                if (!ts.is_array()) Fail(sat, "\"transitions\" must be a list");
                for (size_t t = 0; t < ts.size(); ++t)
                    layer.states[i].transitions.push_back(
                        ReadTransition(ts[t], fmt::format("{}: transitions[{}]", sat, t), layer, false));
            }
        }
        // Read after the states, as its transitions refer to them by name. Passing true allows
        // "canTransitionToSelf" and rules out exit times.
        if (lj.contains("anyState")) {
            const json& ts = lj["anyState"];
            if (!ts.is_array()) Fail(at, "\"anyState\" must be a list of transitions");
            for (size_t t = 0; t < ts.size(); ++t)
                layer.anyStateTransitions.push_back(
                    ReadTransition(ts[t], fmt::format("{}: anyState[{}]", at, t), layer, true));
        }
        // The first state is the default. The list was checked to be non-empty, so index 0 exists.
        layer.defaultState = 0;
        if (lj.contains("defaultState")) {
            std::string d = String(lj["defaultState"], at, "defaultState");
            layer.defaultState = StateIndex(layer, d);
            if (layer.defaultState < 0) Fail(at, fmt::format("unknown default state \"{}\"", d));
        }
        if (lj.contains("mask")) {
            const json& m = lj["mask"];
            if (!m.is_array()) Fail(at, "\"mask\" must be a list of bone names");
            // A mask may name bones that no clip moves; AddBone then adds them to the controller's
            // list. Their bits stay 0 in every clip's mask and in the union, so drivesAll is not
            // affected.
            for (const auto& b : m)
                layer.mask.push_back(AddBone(String(b, at, "mask")));
        }
        _c.layers.push_back(std::move(layer));
    }

    Controller& _c;
    // The base for relative clip paths.
    std::string _folder;
    std::map<std::string, std::string> _unregistered; // type -> the states that name it
};

// The value itself does not matter: initialising the constant runs the lambda, which registers the
// loader during static initialisation without an explicit call.
const bool g_controllerLoader = [] {
    Assets::RegisterLoader<AnimatorController>(
        {".controller.json"}, [](const std::string& abs) -> Result<std::shared_ptr<void>> {
            std::string text;
            if (!Paths::ReadFile(abs, text)) return Error{abs + ": cannot read the controller"};
            // The engine's reader: the same value as nlohmann's parse, in about half the time.
            json j = TryParseJson(text);
            // The reader marks bad JSON with a discarded value, so this test must come before the
            // value is used.
            if (j.is_discarded()) return Error{abs + ": not valid JSON"};
            // Passes the file's own folder, which makes clip paths relative to the controller file
            // and not to the working directory.
            auto c = AnimatorController::FromJson(j, abs, std::filesystem::path(abs).parent_path().string());
            if (!c) return c.GetError();
            // Converting to shared_ptr<void> keeps the original control block, so the controller
            // is still destroyed as an AnimatorController.
            return std::shared_ptr<void>(*c);
        });
    return true;
}();

} // namespace

// Parses into a new controller and returns it only when everything was read; on an error the
// partly filled one is released. `source` serves as the prefix of error messages, while `folder`
// is where relative clip paths start.
Result<std::shared_ptr<AnimatorController>>
AnimatorController::FromJson(const json& j, const std::string& source, const std::string& folder) {
    auto c = std::make_shared<AnimatorController>();
    c->source = source;
    try {
        Parser(*c, folder).Run(j);
    } catch (const ParseError& e) {
        // An exception thrown by nlohmann itself carries no place, so the source is put in front
        // of it below; a ParseError already names its place. Exceptions of other types are not
        // caught here.
        return Error{e.message};
    } catch (const json::exception& e) {
        return Error{source + ": " + e.what()};
    }
    return c;
}

// Returns the index of the parameter with this hash, or -1. The parser refuses a second parameter
// with the same hash, so in a parsed controller there is at most one match.
int AnimatorController::FindParameter(int nameHash) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].nameHash == nameHash) return static_cast<int>(i);
    return -1;
}

// Takes the hash of the bare name or of "layer.state", and returns the first state that matches
// either. A layer out of range, -1 included, gives -1, so a search across layers has to be done by
// the caller.
int AnimatorController::FindState(int layer, int hash) const {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
    const auto& states = layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

// Compares the names themselves, with case, not hashes. The result is in the same index space as
// curveBone, the layer masks and rootBoneIndex.
int AnimatorController::FindBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i] == name) return static_cast<int>(i);
    return -1;
}

} // namespace engine
