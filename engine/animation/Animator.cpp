/*
 * Runs a controller's layered state machines for one object each frame and writes the pose they
 * make to the bones. Update drives it: StepLayer advances every layer and queues callbacks and
 * clip events, Dispatch runs that queue, SamplePose blends the curves into local poses and
 * measures root travel, RootMotionPass hands the travel out, and IKPass bends the limbs last, on
 * top of the written pose. All playing state lives in a Runtime made for one controller; Rt
 * replaces it when the controller pointer changes, and its generation number tells code that has
 * called out to components whether the Runtime it was using is gone. Bones are looked up by Bind,
 * on the first use that needs them.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/PoseMath.h"
#include "engine/animation/StateBehaviour.h"
#include "engine/animation/TwoBoneIK.h"
#include "engine/core/Log.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>

namespace engine {

namespace {
using pose::Dot4;
using pose::YawOf;

using Controller = AnimatorController;
using Kind = Controller::Motion::Kind;
// Sizes the goals, the hints and the rows of LimbBones, so one index serves all three.
constexpr int GoalCount = 4;
// LastBone itself is not counted: the loops over human bones stop just before it.
constexpr int BoneCount = static_cast<int>(HumanBodyBones::LastBone);

// Upper, middle and end bone of each limb, in AvatarIKGoal order.
constexpr HumanBodyBones LimbBones[GoalCount][3] = {
    {HumanBodyBones::LeftUpperLeg, HumanBodyBones::LeftLowerLeg, HumanBodyBones::LeftFoot},
    {HumanBodyBones::RightUpperLeg, HumanBodyBones::RightLowerLeg, HumanBodyBones::RightFoot},
    {HumanBodyBones::LeftUpperArm, HumanBodyBones::LeftLowerArm, HumanBodyBones::LeftHand},
    {HumanBodyBones::RightUpperArm, HumanBodyBones::RightLowerArm, HumanBodyBones::RightHand}};

// Runs a hook so that an exception it throws ends in the log instead of unwinding through the
// frame's evaluation; the hooks after it still get their call.
template <class F> void Guarded(const Component& who, const char* what, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Errorf("{}.{} failed: {}", who.TypeName(), what, e.what());
    } catch (...) {
        Log::Errorf("{}.{} failed with an unknown exception", who.TypeName(), what);
    }
}

// Bit for bit, so -0 and 0 (or two NaNs) count as different and a skipped write is never a change.
template <class T> bool SameBits(const T& a, const T& b) {
    // The whole object is compared, padding included, so a type with padding bytes could differ
    // here while its fields match.
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Depth first, a child before its own children, and the root itself is not tested. With duplicate
// names the first one met wins: a "Hand" deep under the first child is found before a "Hand" that
// is the second child.
Transform* FindDeep(const Transform& root, std::string_view name) {
    for (Transform* c : root.children()) {
        if (c->sceneObject().name() == name) return c;
        if (Transform* t = FindDeep(*c, name)) return t;
    }
    return nullptr;
}

// Turns normalised time into seconds within the clip. Looping, length 0.8: 2.25 gives 0.25 * 0.8 =
// 0.2, and -0.25 gives 0.75 * 0.8 = 0.6, so backward play wraps as well; exactly 1 gives 0, the
// start of the next pass. A clip that does not loop holds its first or last moment.
float ClipTime(const AnimationClip& clip, float normalized) {
    if (clip.loop) return (normalized - std::floor(normalized)) * clip.length;
    return Mathf::Clamp01(normalized) * clip.length;
}

// Horizontal travel of the root since the clip's start, counting whole loops.
Vector3 RootOffset(const Controller::ClipMotion& m, float normalized) {
    // A clip without a root position curve does not travel.
    if (m.rootPositionCurve < 0) return {};
    const AnimationClip& clip = *m.clip;
    const auto& curve = clip.curves[static_cast<size_t>(m.rootPositionCurve)];
    Vector3 out;
    // Wrapped time alone would jump back at each loop point, so whole passes are added as full
    // strides. With z going from 0 to 2 and standing at 1 halfway, 1.5 gives 2 * 1 + 1 = 3.
    if (clip.loop) {
        float loops = std::floor(normalized);
        out = (m.rootEnd - m.rootStart) * loops +
              (curve.Evaluate(ClipTime(clip, normalized)).xyz() - m.rootStart);
    } else {
        out = curve.Evaluate(ClipTime(clip, normalized)).xyz() - m.rootStart;
    }
    // Height is left out of the travel because SamplePose leaves the root's y in the pose;
    // counting it here too would apply it twice.
    out.y = 0;
    return out;
}

// Turn of the root since the clip's start, in degrees. The part within a pass is measured the
// short way from yawStart; whole passes are added unwrapped, so the result can exceed a full turn.
// From 0 to 90 per pass, 2.5 with 45 at the halfway point gives 45 + 2 * 90 = 225.
float RootYaw(const Controller::ClipMotion& m, float normalized) {
    if (m.rootRotationCurve < 0) return 0;
    const AnimationClip& clip = *m.clip;
    const auto& curve = clip.curves[static_cast<size_t>(m.rootRotationCurve)];
    float yaw = Mathf::DeltaAngle(m.yawStart, YawOf(curve.Evaluate(ClipTime(clip, normalized))));
    if (clip.loop) yaw += std::floor(normalized) * (m.yawEnd - m.yawStart);
    return yaw;
}

} // namespace

// What one animator keeps for one controller. It is replaced whole, never refitted, so every index
// in it matches the controller it holds.
struct Animator::Runtime {
    std::shared_ptr<AnimatorController> controller;
    // One higher than that of the Runtime before it. Code that calls out to components notes it
    // first and compares afterwards: a different number means its references are stale.
    uint64_t generation = 0;

    // One slot for all parameter types: `value` holds floats and ints, `flag` holds bools and
    // triggers.
    struct Param {
        float value = 0;
        bool flag = false;
    };
    // Same order as the controller's parameters, so an index found there is valid here.
    std::vector<Param> params;
    std::vector<int> warned; // ids already reported as unknown or mismatched

    // A state in motion; state -1 means none. Time counts passes: 2.25 is a quarter into the
    // third. StepLayer keeps the time before the step in prevTime, and events and root travel are
    // worked out over the stretch between the two.
    struct Playing {
        int state = -1;
        float time = 0, prevTime = 0; // normalised, unwrapped
        bool fresh = true;            // not yet advanced: events at the start time still due
        // NaN until the first step, which then takes the parameter as it is instead of easing up
        // from an arbitrary start.
        float blend = std::numeric_limits<float>::quiet_NaN(); // eased blend parameter (damped trees)
    };
    // `next` means something only while inTransition is set. During a transition `current` is the
    // state being left, and `next` takes its place at the end.
    struct Layer {
        float weight = 1;
        Playing current, next;
        // selfTransition marks a state blending into itself, whose Exit was queued at the start
        // and must not come again at the end. fixedDuration decides the unit of elapsed and
        // duration: seconds, or passes of the state being left.
        bool inTransition = false, selfTransition = false, fixedDuration = true;
        float elapsed = 0, duration = 0;
        std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours; // per state
        // Empty when the layer has no mask, which means every bone is allowed.
        std::vector<uint8_t> allowed;                                         // per bone (mask)
    };
    std::vector<Layer> layers;

    // False until Bind has looked up the bones. The arrays below it that are sized by bone, apart
    // from `driven`, are empty until then.
    bool bound = false;
    // Indexed as the controller's bone list, like the arrays after it. A name the hierarchy lacks
    // leaves an empty reference, and that bone is sampled but not written.
    std::vector<Ref<Transform>> bones;
    std::vector<uint8_t> driven; // per bone: 1 position, 2 rotation
    // restPos is the fallback, pos the pose being built up layer by layer, accPos the weighted sum
    // for the layer at hand.
    std::vector<Vector3> restPos, pos, accPos;
    std::vector<Quaternion> restRot, rot;
    // Sums of weighted quaternions, which are not unit length until the layer is folded into
    // `rot`.
    std::vector<Vector4> accRot;
    // Total weight each bone received in the layer at hand; 0 means no curve touched it.
    std::vector<float> wPos, wRot;
    std::vector<uint32_t> keyCursor; // per clip motion curve (AnimatorController::keySlots)
    // Looked up by human bone name, whether or not the controller has curves for the bone.
    std::array<Ref<Transform>, BoneCount> human;
    // Rig bones no clip drives go back to their rest pose each frame, so IK never builds on itself.
    struct Held {
        Ref<Transform> bone;
        Vector3 position;
        Quaternion rotation;
        uint8_t restore; // 1 position, 2 rotation
        Quaternion kept; // the rotation as SetLocalRotation keeps it
    };
    std::vector<Held> held;
    // A bone's local pose is written only when it differs, so its change stamp (and everything that
    // caches on it: world poses, limb colliders) stays put. Rotations are normalised by the write:
    // the last one asked for and what it became tell whether the next would change anything.
    std::vector<Quaternion> rotAsked, rotKept;
    // 0 until the first write after Bind, so the identity that fills rotAsked at first is not
    // mistaken for a rotation already written.
    std::vector<uint8_t> rotWritten;

    // Answers that hold while the hierarchy stays as it is (no object made, destroyed, shown,
    // hidden or moved, no component destroyed): whether every limb bone is there, and which of the
    // object's components override OnAnimatorMove (a component added changes the list's length).
    uint64_t humanGeneration = 0;
    bool isHuman = false;
    uint64_t hooksGeneration = 0;
    // Only compared with the present list, not followed, so pointers to components that are gone
    // do no harm here.
    std::vector<const Component*> hooksSeen;
    std::vector<Component*> moveHooks;

    // rootActive: the root's travel is taken out of the pose this frame. moveOverride: an enabled
    // component overrides OnAnimatorMove and receives that travel in place of the built-in step.
    bool rootActive = false, moveOverride = false;
    // The root's travel and yaw at a clip time, as last worked out: this frame's start time is the
    // last frame's end time.
    struct RootAt {
        const Controller::ClipMotion* motion = nullptr;
        uint32_t time = 0;
        Vector3 offset;
        float yaw = 0;
    };
    // Filled in a ring, the oldest entry overwritten first.
    std::array<RootAt, 4> rootAt;
    size_t rootAtNext = 0;
    // The reference points into the ring, and a later call that misses may overwrite it, so a
    // caller that needs two answers must copy them.
    const RootAt& Root(const Controller::ClipMotion& m, float normalized) {
        const uint32_t bits = std::bit_cast<uint32_t>(normalized);
        for (const auto& e : rootAt)
            if (e.motion == &m && e.time == bits) return e;
        RootAt& e = rootAt[rootAtNext++ % rootAt.size()];
        e = {&m, bits, RootOffset(m, normalized), RootYaw(m, normalized)};
        return e;
    }
    // Travel of this frame in the space of the root bone's parent; RootMotionPass turns it into
    // the world-space deltaPosition.
    Vector3 rootLocalDelta;
    float yawDelta = 0;
    Vector3 deltaPosition;
    Quaternion deltaRotation;

    // Goals read the animated pose only when asked: most frames nobody does.
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0, rotationWeight = 0;
        // Set when a caller has given the value or when a getter has read it from the bone. IKPass
        // ignores a weight whose value is not known.
        bool positionKnown = false, rotationKnown = false;
    };
    struct Hint {
        Vector3 position;
        float weight = 0;
    };
    std::array<Goal, GoalCount> goals;
    std::array<Hint, GoalCount> hints;

    // A call held back until all layers have stepped. `info` is a snapshot from the moment of
    // queueing. `event` is set for the Event kind only and points into a clip of the controller,
    // so it may be read only while that controller's Runtime is still there.
    struct Pending {
        enum class Kind { Enter, Update, Exit, Event } kind;
        int layer = 0, state = 0;
        AnimatorStateInfo info;
        const AnimationClip::Event* event = nullptr;
    };
    std::vector<Pending> pending;
    std::vector<std::string> unheard; // clip events nobody answered, reported once

    // No bounds check: `state` must be 0 or more, so callers test for -1 first.
    const Controller::State& StateOf(int layer, int state) const {
        return controller->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
    }
    // No parameter (-1) reads as 1, so a state without a speed parameter multiplies its speed by
    // 1.
    float Value(int param) const { return param < 0 ? 1.0f : params[static_cast<size_t>(param)].value; }

    // The eased value once there is one; before the first step, or without damping, the parameter
    // itself.
    float BlendValue(const Controller::Motion& m, const Playing& at) const {
        return m.damping > 0 && !std::isnan(at.blend) ? at.blend : Value(m.blendParameter);
    }
    // 1D blend: the two children around the parameter share the weight.
    int BlendWeights(const Controller::Motion& m, const Playing& at, std::array<float, 2>& w,
                     std::array<int, 2>& idx) const {
        // Returns how many children take part, 1 or 2; idx[1] is -1 when there is one. The
        // children must be there and ordered by threshold. Thresholds 0, 2 and 6 with p = 3 give f
        // = (3 - 2) / (6 - 2) = 0.25, so the second child weighs 0.75 and the third 0.25.
        const auto& ch = m.children;
        float p = BlendValue(m, at);
        if (ch.size() == 1 || p <= ch.front().threshold) {
            idx = {0, -1};
            w = {1, 0};
            return 1;
        }
        if (p >= ch.back().threshold) {
            idx = {static_cast<int>(ch.size()) - 1, -1};
            w = {1, 0};
            return 1;
        }
        // The strict comparison stops at the first threshold not below p, while the one before it
        // is below p. The divisor is therefore above zero even when two children share a
        // threshold. A p right on a middle threshold gives weights 0 and 1.
        size_t i = 1;
        while (i < ch.size() && ch[i].threshold < p)
            ++i;
        float f = (p - ch[i - 1].threshold) / (ch[i].threshold - ch[i - 1].threshold);
        idx = {static_cast<int>(i) - 1, static_cast<int>(i)};
        w = {1 - f, f};
        return 2;
    }

    // Seconds one pass takes. Blended children share one normalised time, so their lengths mix by
    // weight: 1.0 at 0.75 and 0.6 at 0.25 make 0.9. A state without a motion counts as one second
    // long.
    float Length(const Controller::State& s, const Playing& at) const {
        switch (s.motion.kind) {
        case Kind::Clip:
            return s.motion.clip.clip->length;
        case Kind::Blend1D: {
            std::array<float, 2> w;
            std::array<int, 2> idx;
            int n = BlendWeights(s.motion, at, w, idx);
            float len = 0;
            for (int k = 0; k < n; ++k)
                len +=
                    w[static_cast<size_t>(k)] *
                    s.motion.children[static_cast<size_t>(idx[static_cast<size_t>(k)])].motion.clip->length;
            return len;
        }
        default:
            return 1;
        }
    }
    // A blend follows its first child, whatever the others say.
    bool Loops(const Controller::State& s) const {
        if (s.motion.kind == Kind::Clip) return s.motion.clip.clip->loop;
        if (s.motion.kind == Kind::Blend1D) return s.motion.children.front().motion.clip->loop;
        return false;
    }

    // With no state it returns the default info, so callers may pass an empty Playing.
    AnimatorStateInfo Info(int layer, const Playing& p) const {
        AnimatorStateInfo info;
        if (p.state < 0) return info;
        const auto& s = StateOf(layer, p.state);
        info.shortNameHash = s.nameHash;
        info.fullPathHash = s.fullPathHash;
        info.tagHash = s.tagHash;
        info.normalizedTime = p.time;
        info.length = Length(s, p);
        info.speed = s.speed;
        info.speedMultiplier = Value(s.speedParameter);
        info.loop = Loops(s);
        return info;
    }

    // Most states have no behaviours: the test stays small enough to be inlined into every step.
    void Queue(Pending::Kind kind, int layer, const Playing& p) {
        if (p.state < 0) return;
        if (layers[static_cast<size_t>(layer)].behaviours[static_cast<size_t>(p.state)].empty()) return;
        QueueCall(kind, layer, p);
    }
    [[gnu::noinline]] void QueueCall(Pending::Kind kind, int layer, const Playing& p) {
        pending.push_back({kind, layer, p.state, Info(layer, p), nullptr});
    }
};

// ---------------------------------------------------------------------------------------------------

Animator::Animator() = default;
// Defined below Runtime so that the full type is known where it is destroyed.
Animator::~Animator() = default;

int Animator::StringToHash(std::string_view name) {
    // FNV-1a: cheap, stable across runs and platforms.
    uint32_t h = 2166136261u;
    // Read as unsigned so bytes above 127 hash alike whether or not the platform's char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The top bit becomes the sign, so an id may well be negative.
    return static_cast<int>(h);
}

// Asked for several times a frame: the check is inlined, the making is not.
inline Animator::Runtime& Animator::Rt() const {
    // Assigning another controller takes effect at the next call here. That call destroys the old
    // Runtime, so no reference into it may be kept across a controller change.
    if (_rt && _rt->controller == controller) return *_rt;
    return MakeRt();
}

// Builds a new Runtime with parameters and layer weights at their defaults and no state entered:
// StepLayer enters the default states, and `bound` is false, so the bones are looked up again too.
Animator::Runtime& Animator::MakeRt() const {
    auto rt = std::make_unique<Runtime>();
    rt->generation = _rt ? _rt->generation + 1 : 1;
    rt->controller = controller;
    if (controller) {
        const Controller& c = *controller;
        for (const auto& p : c.parameters)
            rt->params.push_back({p.defaultFloat, p.defaultBool});
        rt->driven.assign(c.bones.size(), 0);
        rt->keyCursor.assign(static_cast<size_t>(std::max(c.keySlots, 0)), 0);
        // Collects the channels that any clip of any state drives. They are written every frame,
        // whichever state plays, so a bone goes back to rest when the playing clip leaves it
        // alone.
        auto markDriven = [&](const Controller::ClipMotion& m) {
            for (size_t i = 0; i < m.clip->curves.size(); ++i)
                rt->driven[static_cast<size_t>(m.curveBone[i])] |=
                    m.clip->curves[i].property == AnimationClip::Property::Position ? 1 : 2;
        };
        for (const auto& l : c.layers) {
            Runtime::Layer layer;
            layer.weight = l.defaultWeight;
            // Without a mask `allowed` stays empty, which SamplePose reads as all bones.
            if (!l.mask.empty()) {
                layer.allowed.assign(c.bones.size(), 0);
                for (int b : l.mask)
                    layer.allowed[static_cast<size_t>(b)] = 1;
            }
            for (const auto& s : l.states) {
                if (s.motion.kind == Kind::Clip) markDriven(s.motion.clip);
                for (const auto& ch : s.motion.children)
                    markDriven(ch.motion);
                std::vector<std::unique_ptr<StateBehaviour>> made;
                for (const auto& spec : s.behaviours) {
                    const TypeInfo* type = TypeRegistry::Find(spec.typeName);
                    if (!type || !type->createObject) continue; // reported when the controller loaded
                    std::unique_ptr<Object> obj(type->createObject());
                    auto* sb = dynamic_cast<StateBehaviour*>(obj.get());
                    // An object of another type is dropped here; `obj` still owns it and frees it.
                    if (!sb) continue;
                    std::vector<LoadError> errors;
                    LoadContext ctx;
                    ctx.file = c.source;
                    ctx.objectPath = s.name;
                    ctx.errors = &errors;
                    ctx.allowObjectRefs = false;
                    ReadFields(*type, type->selfFromObject(obj.get()), *spec.fields, ctx);
                    // Field errors are logged, and the behaviour is kept with whatever could be
                    // read.
                    for (const auto& e : errors)
                        Log::Error(e.ToString());
                    // `obj` owned the object while its fields were read; from here the list does,
                    // through `sb`.
                    obj.release();
                    made.emplace_back(sb);
                }
                // Added for each state even when empty, since Queue and Dispatch index this list
                // by state.
                layer.behaviours.push_back(std::move(made));
            }
            rt->layers.push_back(std::move(layer));
        }
    }
    // Destroys the old Runtime with its behaviours, possibly while one of them is running a
    // callback. That is why Dispatch compares generations before touching anything again.
    _rt = std::move(rt);
    return *_rt;
}

// Finds the bones and takes their present local transforms as the rest pose, so calling it in the
// middle of an animation makes that moment's pose the rest. Rt must have been called first, since
// this reads _rt directly. States and parameters are left as they are.
void Animator::Bind() const {
    Runtime& rt = *_rt;
    rt.bound = true;
    const size_t n = rt.controller ? rt.controller->bones.size() : 0;
    rt.bones.assign(n, Ref<Transform>());
    rt.restPos.assign(n, Vector3());
    rt.restRot.assign(n, Quaternion());
    for (size_t i = 0; i < n; ++i) {
        if (Transform* t = FindDeep(transform(), rt.controller->bones[i])) {
            rt.bones[i] = t;
            rt.restPos[i] = t->localPosition();
            rt.restRot[i] = t->localRotation();
        }
    }
    // The pose starts out as the rest pose, so bones that nothing touches have a sensible value.
    rt.pos = rt.restPos;
    rt.rot = rt.restRot;
    rt.accPos.assign(n, Vector3());
    rt.accRot.assign(n, Vector4());
    rt.wPos.assign(n, 0.0f);
    rt.wRot.assign(n, 0.0f);
    rt.rotAsked.assign(n, Quaternion());
    rt.rotKept.assign(n, Quaternion());
    // Forces a write of every driven rotation on the next frame.
    rt.rotWritten.assign(n, 0);
    // Drops the answer IsHuman kept, which was for the bones found before.
    rt.humanGeneration = 0;
    rt.held.clear();
    for (int b = 0; b < BoneCount; ++b) {
        Transform* t = FindDeep(transform(), HumanBoneName(static_cast<HumanBodyBones>(b)));
        rt.human[static_cast<size_t>(b)] = t;
        if (!t) continue;
        int i = rt.controller ? rt.controller->FindBone(t->sceneObject().name()) : -1;
        // The channels no clip drives. A bone with only rotation driven has 3 & ~2 = 1, so its
        // position alone is restored; a bone the controller does not know gets 3, and a fully
        // driven one 0 and is not held at all.
        uint8_t restore = static_cast<uint8_t>(3 & ~(i < 0 ? 0 : rt.driven[static_cast<size_t>(i)]));
        if (restore)
            rt.held.push_back({Ref<Transform>(t), t->localPosition(), t->localRotation(), restore,
                               t->localRotation().Normalized()});
    }
}

// Rt comes first: it makes sure there is a Runtime for the present controller, which Bind then
// fills.
void Animator::Rebind() {
    Rt();
    Bind();
}

// --- parameters ------------------------------------------------------------------------------------

int Animator::ParameterIndex(int id, const std::string* name, int kinds) const {
    // Shared check of all parameter calls: finds the index for `id` and tests its type against
    // `kinds`, a mask with bit 1 << type for each type accepted. Returns -1 after a warning.
    // `name` only serves the message. A caller that gets an index may use _rt directly, since Rt
    // has just run.
    Runtime& rt = Rt();
    auto report = [&](const std::string& what) {
        // One warning per id, whichever the reason. The list lives in the Runtime, so a new
        // controller warns afresh.
        if (std::find(rt.warned.begin(), rt.warned.end(), id) != rt.warned.end()) return;
        rt.warned.push_back(id);
        Log::Warningf("Animator on {}: {}", sceneObject().name(), what);
    };
    std::string label = name ? "\"" + *name + "\"" : fmt::format("with id {}", id);
    if (!rt.controller) {
        report("no controller, parameter " + label + " is ignored");
        return -1;
    }
    int i = rt.controller->FindParameter(id);
    if (i < 0) {
        report("no parameter " + label);
        return -1;
    }
    auto type = rt.controller->parameters[static_cast<size_t>(i)].type;
    if (!(kinds & (1 << static_cast<int>(type)))) {
        report("parameter " + label + " is of another type");
        return -1;
    }
    return i;
}

namespace {
// Floats and ints share one mask, so the float and integer calls work on either type.
constexpr int Numeric = (1 << static_cast<int>(Controller::ParameterType::Float)) |
                        (1 << static_cast<int>(Controller::ParameterType::Int));
constexpr int BoolKind = 1 << static_cast<int>(Controller::ParameterType::Bool);
constexpr int TriggerKind = 1 << static_cast<int>(Controller::ParameterType::Trigger);
} // namespace

void Animator::SetFloat(int id, float value) {
    int i = ParameterIndex(id, nullptr, Numeric);
    if (i < 0) return;
    // An Int parameter must hold a whole number for Equals conditions to match: 2.6 is stored as
    // 3.
    bool isInt = _rt->controller->parameters[static_cast<size_t>(i)].type == Controller::ParameterType::Int;
    _rt->params[static_cast<size_t>(i)].value = isInt ? std::round(value) : value;
}
// The overloads by name check first with the name at hand, so that a warning can quote it; the
// call by id then does the work. An id that failed here never gets that far.
void Animator::SetFloat(const std::string& name, float value) {
    int id = StringToHash(name);
    if (ParameterIndex(id, &name, Numeric) >= 0) SetFloat(id, value);
}
float Animator::GetFloat(int id) const {
    int i = ParameterIndex(id, nullptr, Numeric);
    return i < 0 ? 0.0f : _rt->params[static_cast<size_t>(i)].value;
}
float Animator::GetFloat(const std::string& name) const {
    int id = StringToHash(name);
    return ParameterIndex(id, &name, Numeric) < 0 ? 0.0f : GetFloat(id);
}
void Animator::SetInteger(int id, int value) {
    int i = ParameterIndex(id, nullptr, Numeric);
    // Kept as a float, which holds whole numbers exactly up to 16777216; larger ones may be
    // rounded.
    if (i >= 0) _rt->params[static_cast<size_t>(i)].value = static_cast<float>(value);
}
void Animator::SetInteger(const std::string& name, int value) {
    int id = StringToHash(name);
    if (ParameterIndex(id, &name, Numeric) >= 0) SetInteger(id, value);
}
int Animator::GetInteger(int id) const {
    int i = ParameterIndex(id, nullptr, Numeric);
    // Rounds a Float parameter to the nearest whole number, halves away from zero: 2.5 reads as 3,
    // -2.5 as -3.
    return i < 0 ? 0 : static_cast<int>(std::lround(_rt->params[static_cast<size_t>(i)].value));
}
int Animator::GetInteger(const std::string& name) const {
    int id = StringToHash(name);
    return ParameterIndex(id, &name, Numeric) < 0 ? 0 : GetInteger(id);
}
void Animator::SetBool(int id, bool value) {
    int i = ParameterIndex(id, nullptr, BoolKind);
    if (i >= 0) _rt->params[static_cast<size_t>(i)].flag = value;
}
void Animator::SetBool(const std::string& name, bool value) {
    int id = StringToHash(name);
    if (ParameterIndex(id, &name, BoolKind) >= 0) SetBool(id, value);
}
// Triggers can be read as well; reading does not use them up.
bool Animator::GetBool(int id) const {
    int i = ParameterIndex(id, nullptr, BoolKind | TriggerKind);
    return i >= 0 && _rt->params[static_cast<size_t>(i)].flag;
}
bool Animator::GetBool(const std::string& name) const {
    int id = StringToHash(name);
    return ParameterIndex(id, &name, BoolKind | TriggerKind) >= 0 && GetBool(id);
}
// Stays set until a transition that has it as a condition is taken, or until ResetTrigger, however
// many frames that takes.
void Animator::SetTrigger(int id) {
    int i = ParameterIndex(id, nullptr, TriggerKind);
    if (i >= 0) _rt->params[static_cast<size_t>(i)].flag = true;
}
void Animator::SetTrigger(const std::string& name) {
    int id = StringToHash(name);
    if (ParameterIndex(id, &name, TriggerKind) >= 0) SetTrigger(id);
}
void Animator::ResetTrigger(int id) {
    int i = ParameterIndex(id, nullptr, TriggerKind);
    if (i >= 0) _rt->params[static_cast<size_t>(i)].flag = false;
}
void Animator::ResetTrigger(const std::string& name) {
    int id = StringToHash(name);
    if (ParameterIndex(id, &name, TriggerKind) >= 0) ResetTrigger(id);
}
// Asks the controller directly instead of through ParameterIndex, so a missing parameter gives no
// warning.
bool Animator::HasParameter(const std::string& name) const {
    Runtime& rt = Rt();
    return rt.controller && rt.controller->FindParameter(StringToHash(name)) >= 0;
}

// --- states ----------------------------------------------------------------------------------------

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    // Switches to a state at once, without a blend, and drops a running transition. The callbacks
    // are only queued here; the next Dispatch runs them.
    Runtime& rt = Rt();
    ENGINE_REQUIRE(rt.controller, Warning, "Animator on {}: no controller to play \"{}\" on",
                   sceneObject().name(), stateName);
    int hash = StringToHash(stateName);
    int li = -1, si = -1;
    const int layers = static_cast<int>(rt.layers.size());
    // A negative layer searches all layers from the base up and takes the first that has the
    // state. Otherwise the loop visits just the one asked for, and a layer past the end is not
    // visited at all, which leaves si at -1.
    for (int l = layer < 0 ? 0 : layer; l < layers && (layer < 0 || l == layer); ++l)
        if ((si = rt.controller->FindState(l, hash)) >= 0) {
            li = l;
            break;
        }
    ENGINE_REQUIRE(si >= 0, Warning, "Animator on {}: no state \"{}\"", sceneObject().name(), stateName);
    using P = Runtime::Pending::Kind;
    auto& L = rt.layers[static_cast<size_t>(li)];
    // Marked fresh with no time passed, so an event exactly at the start time is still raised by
    // the first step.
    Runtime::Playing now{si, normalizedTime, normalizedTime, true};
    const int old = L.current.state;
    const int oldNext = L.inTransition ? L.next.state : -1;
    // Restarting the state that plays alone is an exit followed by an enter.
    if (old == si && oldNext < 0) {
        rt.Queue(P::Exit, li, L.current);
        rt.Queue(P::Enter, li, now);
    } else {
        // A state already being blended to has had its Enter. During A to B, playing B queues just
        // A's Exit, while playing C queues Enter for C and Exit for both A and B. When A was
        // blending into itself, current and next are the same state and one Exit covers both.
        if (oldNext != si) rt.Queue(P::Enter, li, now);
        if (old >= 0) rt.Queue(P::Exit, li, L.current);
        if (oldNext >= 0 && oldNext != si && !L.selfTransition) rt.Queue(P::Exit, li, L.next);
    }
    L.current = now;
    L.inTransition = false;
    L.selfTransition = false;
    L.next = {};
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    Runtime& rt = Rt();
    if (!rt.controller || layer < 0 || layer >= static_cast<int>(rt.layers.size())) return {};
    const auto& L = rt.layers[static_cast<size_t>(layer)];
    // Nothing has been entered before the first step, so this describes the default state at time
    // 0, the one the step will enter, without entering it.
    if (L.current.state < 0) {
        Runtime::Playing start{rt.controller->layers[static_cast<size_t>(layer)].defaultState, 0, 0, true};
        return rt.Info(layer, start);
    }
    return rt.Info(layer, L.current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    Runtime& rt = Rt();
    if (!rt.controller || layer < 0 || layer >= static_cast<int>(rt.layers.size())) return {};
    const auto& L = rt.layers[static_cast<size_t>(layer)];
    // Outside a transition there is no next state and the default info is returned.
    return L.inTransition ? rt.Info(layer, L.next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const {
    Runtime& rt = Rt();
    if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) return false;
    return rt.layers[static_cast<size_t>(layer)].inTransition;
}

int Animator::layerCount() const {
    return static_cast<int>(Rt().layers.size());
}

float Animator::GetLayerWeight(int layer) const {
    Runtime& rt = Rt();
    if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) return 0;
    return rt.layers[static_cast<size_t>(layer)].weight;
}

// The base layer's weight is stored too, but SamplePose gives that layer full weight regardless.
void Animator::SetLayerWeight(int layer, float weight) {
    Runtime& rt = Rt();
    if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) return;
    rt.layers[static_cast<size_t>(layer)].weight = Mathf::Clamp01(weight);
}

// --- evaluation ------------------------------------------------------------------------------------

void Animator::Update(float deltaTime) {
    // The system runs the list as it was when its tick began, so an animator disabled during the
    // tick may still be called.
    if (!IsActiveAndEnabled()) return;
    Runtime& rt = Rt();
    if (!rt.controller) return;
    if (!rt.bound) Bind();
    // A negative speed plays backwards: times fall, and events come in reverse order.
    const float dt = deltaTime * speed;
    // All layers step before any callback runs, so a callback sees every layer at this frame's
    // time.
    for (int l = 0; l < static_cast<int>(rt.layers.size()); ++l)
        StepLayer(l, dt);
    // False means a callback disabled or destroyed the animator or had its Runtime replaced. `rt`
    // may then be dangling, so the frame ends here.
    if (!rt.pending.empty() && !Dispatch()) return;
    // The order matters: sampling yields the root travel the second pass hands out, and the IK
    // pass must start from the pose already written and the object already moved.
    SamplePose();
    RootMotionPass();
    IKPass();
}

// Advances one layer: moves the playing states, queues their events and callbacks, ends a
// transition that is done and then looks for a new one. A running transition is not interrupted by
// another, but one that ends here may be followed by the next in the same step.
void Animator::StepLayer(int li, float dt) {
    Runtime& rt = *_rt;
    using P = Runtime::Pending::Kind;
    const Controller& C = *rt.controller;
    const auto& CL = C.layers[static_cast<size_t>(li)];
    auto& L = rt.layers[static_cast<size_t>(li)];
    // First step after the Runtime was made: the default state is entered, its Enter queued ahead
    // of its first Update.
    if (L.current.state < 0) {
        L.current = {CL.defaultState, 0, 0, true};
        rt.Queue(P::Enter, li, L.current);
    }

    auto advance = [&](Runtime::Playing& p) {
        const auto& s = rt.StateOf(li, p.state);
        if (s.motion.kind == Kind::Blend1D && s.motion.damping > 0) {
            // Damped blends ease towards the parameter, so a value that jumps still blends smoothly.
            float target = rt.Value(s.motion.blendParameter);
            // The share of the gap closed depends on the time passed, not on the frame count: with
            // damping 0.2 a step of 0.1 closes 1 - e^-0.5, about 39%, and two steps of 0.05
            // towards the same target close the same.
            if (std::isnan(p.blend))
                p.blend = target;
            else
                p.blend += (target - p.blend) * (1 - std::exp(-std::fabs(dt) / s.motion.damping));
        }
        // Taken after the easing, since the length of a blend depends on its weights.
        float len = rt.Length(s, p);
        p.prevTime = p.time;
        // A step of 0.1 s in a state 0.8 s long at speed 1 adds 0.125. A state with next to no
        // length stands still instead of dividing by zero.
        if (len > 1e-6f) p.time += dt * s.speed * rt.Value(s.speedParameter) / len;
    };
    auto events = [&](Runtime::Playing& p) {
        const auto& s = rt.StateOf(li, p.state);
        const Controller::ClipMotion* m = nullptr;
        if (s.motion.kind == Kind::Clip) {
            m = &s.motion.clip;
        } else if (s.motion.kind == Kind::Blend1D) {
            // Only the child that dominates the blend speaks, so a blend raises each event once.
            std::array<float, 2> w;
            std::array<int, 2> idx;
            int n = rt.BlendWeights(s.motion, p, w, idx);
            // On equal weights the child with the lower threshold speaks.
            int best = n == 2 && w[1] > w[0] ? idx[1] : idx[0];
            m = &s.motion.children[static_cast<size_t>(best)].motion;
        }
        // Cleared before the returns below, so the start time is inclusive for one step only.
        const bool inclusive = p.fresh;
        p.fresh = false;
        if (!m || m->clip->events.empty()) return;
        const AnimationClip& clip = *m->clip;
        float lo = p.prevTime, hi = p.time;
        const bool reverse = hi < lo;
        // Ordered so that one test serves both directions.
        if (reverse) std::swap(lo, hi);
        const size_t first = rt.pending.size();
        // The stretch is open at the low end and closed at the high end, so neighbouring steps
        // never share a moment: an event at 0.2 belongs to the step from 0.1 to 0.2, not to the
        // one from 0.2 to 0.3. A fresh state includes its low end as well.
        auto due = [&](float at) { return (inclusive ? at >= lo : at > lo) && at <= hi; };
        if (clip.loop) {
            // Each loop crossed raises the event again; a huge step is capped at a few loops.
            float k0 = std::floor(lo), k1 = std::min(std::floor(hi), k0 + 8);
            // k is the pass the event is placed in. From 0.9 to 1.2 with an event at 0.1, pass 0
            // puts it at 0.1, which is not due, and pass 1 at 1.1, which is.
            for (float k = k0; k <= k1; k += 1)
                for (const auto& e : clip.events)
                    if (due(k + e.time / clip.length)) rt.pending.push_back({P::Event, li, p.state, {}, &e});
        } else {
            // Once the clip is over both ends clamp to 1, and the stretch from 1 to 1 is empty, so
            // an event at the very end is not raised again every frame.
            lo = Mathf::Clamp01(lo);
            hi = Mathf::Clamp01(hi);
            for (const auto& e : clip.events)
                if (due(e.time / clip.length)) rt.pending.push_back({P::Event, li, p.state, {}, &e});
        }
        // Events were added in rising time; played backwards, the latest comes first. Only those
        // added by this call are turned round.
        if (reverse) std::reverse(rt.pending.begin() + static_cast<std::ptrdiff_t>(first), rt.pending.end());
    };

    // Events are queued before the Update of the same state, so behaviours hear the Update after
    // the step's events have been raised.
    if (!L.inTransition) {
        advance(L.current);
        events(L.current);
        rt.Queue(P::Update, li, L.current);
    } else {
        // The state being left still moves but no longer speaks.
        advance(L.current);
        advance(L.next);
        L.current.fresh = false;
        events(L.next);
        rt.Queue(P::Update, li, L.current);
        rt.Queue(P::Update, li, L.next);
        // A duration of 0.25 is a quarter of a second when fixed, and otherwise a quarter of a
        // pass of the state being left.
        if (L.fixedDuration) {
            L.elapsed += dt;
        } else {
            L.elapsed += L.current.time - L.current.prevTime;
        }
        if (L.elapsed >= L.duration) {
            // A self transition queued its Exit when it started.
            if (!L.selfTransition) rt.Queue(P::Exit, li, L.current);
            // The new state keeps the time it reached during the blend, so the motion goes on
            // without a jump.
            L.current = L.next;
            L.next = {};
            L.inTransition = false;
            L.selfTransition = false;
        }
    }
    if (L.inTransition) return;

    // Look for a transition out of the current state: any-state ones first, then the state's own.
    auto conditionsHold = [&](const Controller::Transition& t) {
        // Every condition has to hold, and an empty list holds at once.
        for (const auto& c : t.conditions) {
            const auto& v = rt.params[static_cast<size_t>(c.parameter)];
            bool ok = false;
            switch (c.mode) {
            case Controller::ConditionMode::If:
                ok = v.flag;
                break;
            case Controller::ConditionMode::IfNot:
                ok = !v.flag;
                break;
            case Controller::ConditionMode::Greater:
                ok = v.value > c.threshold;
                break;
            case Controller::ConditionMode::Less:
                ok = v.value < c.threshold;
                break;
            case Controller::ConditionMode::Equals:
                // An exact comparison, which suits Int parameters because they are stored as whole
                // numbers.
                ok = v.value == c.threshold;
                break;
            case Controller::ConditionMode::NotEqual:
                ok = v.value != c.threshold;
                break;
            }
            if (!ok) return false;
        }
        return true;
    };
    const auto& state = rt.StateOf(li, L.current.state);
    auto exitReached = [&](const Controller::Transition& t) {
        const auto& p = L.current;
        // Without looping, or from an exit time of 1 on, the exit stays open once reached: 2.5 in
        // a looping state means after two and a half passes. Below 1 in a looping state it opens
        // only in the step that crosses it: with 0.75, going from 0.7 to 0.8 gives floor(0.05) = 0
        // against floor(-0.05) = -1, and from 0.8 to 0.9 both are 0.
        if (!rt.Loops(state) || t.exitTime >= 1.0f) return p.time >= t.exitTime;
        // A looping state offers the exit once per loop, as it passes the exit time.
        return std::floor(p.time - t.exitTime) > std::floor(p.prevTime - t.exitTime);
    };
    const Controller::Transition* chosen = nullptr;
    // The first match in list order wins. Unless it allows itself as a target, a transition to the
    // current state is passed over; otherwise a condition that stays true would restart the state
    // again and again.
    for (const auto& t : CL.anyStateTransitions)
        if ((t.destination != L.current.state || t.canTransitionToSelf) && conditionsHold(t)) {
            chosen = &t;
            break;
        }
    if (!chosen)
        for (const auto& t : state.transitions)
            if ((!t.hasExitTime || exitReached(t)) && conditionsHold(t)) {
                chosen = &t;
                break;
            }
    if (!chosen) return;

    // Only the triggers of the transition taken are used up. Parameters are shared by the layers
    // and those step in order, so a higher layer no longer sees the trigger in this frame.
    for (const auto& c : chosen->conditions)
        if (C.parameters[static_cast<size_t>(c.parameter)].type == Controller::ParameterType::Trigger)
            rt.params[static_cast<size_t>(c.parameter)].flag = false;
    Runtime::Playing dest{chosen->destination, chosen->offset, chosen->offset, true};
    const bool self = dest.state == L.current.state;
    // Into itself, the state exits and then enters at once. Between two states the new one enters
    // first, and the old one exits only when the blend is over, or just below when there is no
    // blend.
    if (self) {
        rt.Queue(P::Exit, li, L.current);
        rt.Queue(P::Enter, li, dest);
    } else {
        rt.Queue(P::Enter, li, dest);
    }
    // No blend: the new state is in place before this frame's pose is sampled.
    if (chosen->duration <= 0.0f) {
        if (!self) rt.Queue(P::Exit, li, L.current);
        L.current = dest;
        return;
    }
    L.next = dest;
    L.inTransition = true;
    L.selfTransition = self;
    L.fixedDuration = chosen->fixedDuration;
    // The blend starts at weight 0, so this frame's pose still comes from the old state alone.
    L.elapsed = 0;
    L.duration = chosen->duration;
}

// Runs the queued callbacks and events in order. Any of them may disable or destroy the animator
// or switch its controller, so that is checked around each call; the result says whether the frame
// may go on.
bool Animator::Dispatch() {
    using P = Runtime::Pending::Kind;
    std::vector<Runtime::Pending> list;
    // What a callback queues, say by calling Play, goes into the emptied list and waits for the
    // next Update, so this loop always ends.
    list.swap(_rt->pending);
    const uint64_t generation = _rt->generation;
    Ref<Animator> self(this);
    // The self reference is tested first: once the animator is destroyed, its members must not be
    // read.
    auto alive = [&] { return self && IsActiveAndEnabled() && _rt && _rt->generation == generation; };
    for (const auto& p : list) {
        if (!alive()) return false;
        if (p.kind == P::Event) {
            const auto& e = *p.event;
            // Asked before the call, since a listener may remove itself while it runs.
            const bool listened = !onClipEvent.Empty();
            onClipEvent.Invoke(*this, e);
            // The listener may have switched controllers, and `e` lives in a clip of the old one.
            if (!alive()) return false;
            // A warning is due only if neither a component nor a listener took the event, and once
            // per function name for this Runtime.
            if (sceneObject().SendMessage(e.function, e.argument) == 0 && !listened) {
                auto& unheard = _rt->unheard;
                if (std::find(unheard.begin(), unheard.end(), e.function) == unheard.end()) {
                    unheard.push_back(e.function);
                    Log::Warningf("Animator on {}: clip event \"{}\" has no receiver", sceneObject().name(),
                                  e.function);
                }
            }
            continue;
        }
        // Index loop and a fresh lookup each time: a behaviour may change the controller.
        const size_t count =
            _rt->layers[static_cast<size_t>(p.layer)].behaviours[static_cast<size_t>(p.state)].size();
        // alive() comes before each lookup, so the lists of a replaced Runtime are not indexed
        // with the old numbers.
        for (size_t i = 0; i < count && alive(); ++i) {
            StateBehaviour* b =
                _rt->layers[static_cast<size_t>(p.layer)].behaviours[static_cast<size_t>(p.state)][i].get();
            switch (p.kind) {
            case P::Enter:
                Guarded(*this, "OnStateEnter", [&] { b->OnStateEnter(*this, p.info, p.layer); });
                break;
            case P::Update:
                Guarded(*this, "OnStateUpdate", [&] { b->OnStateUpdate(*this, p.info, p.layer); });
                break;
            case P::Exit:
                Guarded(*this, "OnStateExit", [&] { b->OnStateExit(*this, p.info, p.layer); });
                break;
            case P::Event:
                break;
            }
        }
    }
    return alive();
}

// Builds the pose in three stages: each layer's curves are summed by weight per bone, the sums are
// folded into pos and rot on top of the layers below, and the result is written to the transforms
// where it differs. Root travel is summed along the way.
void Animator::SamplePose() {
    Runtime& rt = *_rt;
    const Controller& C = *rt.controller;
    const size_t n = C.bones.size();

    rt.moveOverride = false;
    // The type's hook first: most components have none.
    const auto& comps = sceneObject().components();
    const uint64_t generation = World::Get().hierarchyGeneration();
    // The kept hook list holds while the hierarchy has not changed and the components are the same
    // ones in the same order.
    bool same = rt.hooksGeneration == generation && rt.hooksSeen.size() == comps.size();
    for (size_t i = 0; same && i < comps.size(); ++i)
        same = rt.hooksSeen[i] == comps[i].get();
    if (!same) {
        rt.hooksGeneration = generation;
        rt.hooksSeen.clear();
        rt.moveHooks.clear();
        for (const auto& c : comps) {
            rt.hooksSeen.push_back(c.get());
            if (c->typeInfo() && (c->typeInfo()->hooks & HookAnimatorMove) && c.get() != this)
                rt.moveHooks.push_back(c.get());
        }
    }
    // Whether a component is enabled is not part of the kept answer, so it is asked each frame.
    for (Component* c : rt.moveHooks)
        if (c->IsEnabled() && !c->IsDestroying()) {
            rt.moveOverride = true;
            break;
        }
    // A component that overrides the move needs the travel even when applyRootMotion is off.
    rt.rootActive = applyRootMotion || rt.moveOverride;
    rt.rootLocalDelta = Vector3();
    rt.yawDelta = 0;

    // `direct`: the only clip of the base layer, at full weight (w is 1). Its curves go straight into
    // the pose with the arithmetic the blend below does on them; times and divisions by 1 change no
    // bit and are left out, the sums from zero are kept (they turn -0 into 0).
    bool direct = false;
    // Adds one clip at weight w to the sums, or straight to the pose when `direct` is set. `root`
    // is true for the base layer, the only one whose root travel is taken out.
    auto clip = [&](const Controller::ClipMotion& m, const Runtime::Playing& p, float w, bool root) {
        const AnimationClip& ac = *m.clip;
        const float ct = ClipTime(ac, p.time);
        const bool strip = rt.rootActive && root;
        // The root's curves, when stripped; an index no curve has otherwise.
        constexpr size_t none = std::numeric_limits<size_t>::max();
        const size_t rootPos =
            strip && m.rootPositionCurve >= 0 ? static_cast<size_t>(m.rootPositionCurve) : none;
        const size_t rootRot =
            strip && m.rootRotationCurve >= 0 ? static_cast<size_t>(m.rootRotationCurve) : none;
        const size_t count = ac.curves.size();
        const AnimationClip::Curve* curves = ac.curves.data();
        const int* curveBone = m.curveBone.data();
        // A controller put together by hand may leave the cursors out: those clips search every time.
        uint32_t* cursors = m.keySlot >= 0 && static_cast<size_t>(m.keySlot) + count <= rt.keyCursor.size()
                                ? rt.keyCursor.data() + m.keySlot
                                : nullptr;
        const uint32_t ctBits = std::bit_cast<uint32_t>(ct);
        for (size_t i = 0; i < count; ++i) {
            const auto& curve = curves[i];
            const size_t b = static_cast<size_t>(curveBone[i]);
            // The root's rotation curve is left to the path below when its yaw has to be taken
            // out, as the kept value does not allow for that.
            if (direct && cursors && i != rootRot && curve.property == AnimationClip::Property::Rotation) {
                // As below, the turn and the normalising kept with the curve's sample.
                const Quaternion& r = rt.restRot[b];
                const Vector4 rv{r.x, r.y, r.z, r.w};
                auto& d = curve.derived;
                // The kept value depends on the time and on the bone's rest rotation, so a rig
                // with another rest works it out anew.
                if (!(d.valid && d.time == ctBits && SameBits(d.ref, rv))) {
                    // Sample clears `derived.valid` when it works out a new value, so it must run
                    // before the fields below are filled.
                    Vector4 v = curve.Sample(ct, cursors[i]);
                    // A quaternion and its negative are the same rotation; the one nearer the rest
                    // is used, as in the blend.
                    if (Dot4(v, rv) < 0) v = v * -1.0f;
                    const Vector4 a = Vector4() + v;
                    const float len2 = Dot4(a, a);
                    const float inv = len2 > 1e-12f ? 1.0f / std::sqrt(len2) : 0.0f;
                    d.ok = inv > 0;
                    d.value = d.ok ? Vector4(a.x * inv, a.y * inv, a.z * inv, a.w * inv) : Vector4();
                    d.ref = rv;
                    d.time = ctBits;
                    d.valid = true;
                }
                // A value too short to normalise falls back to the rest rotation.
                rt.rot[b] = d.ok ? Quaternion(d.value.x, d.value.y, d.value.z, d.value.w) : r;
                continue;
            }
            Vector4 v = cursors ? curve.Sample(ct, cursors[i]) : curve.Sample(ct);
            if (curve.property == AnimationClip::Property::Position) {
                // The root stays where the clip starts, horizontally, because its travel goes into
                // rootLocalDelta. Left in both places, the object and its bones would each move.
                // The height stays in the pose.
                if (i == rootPos) {
                    v.x = m.rootStart.x;
                    v.z = m.rootStart.z;
                }
                if (direct) {
                    Vector3 acc;
                    acc += v.xyz();
                    rt.pos[b] = acc;
                    continue;
                }
                // Weights are summed beside the values because the clips playing need not drive
                // the same bones.
                rt.accPos[b] += v.xyz() * w;
                rt.wPos[b] += w;
            } else {
                // Turns the root back by the yaw gained since the start: starting at 10 and now at
                // 40, it is turned by -30. Lean and the starting yaw stay in the pose.
                if (i == rootRot) {
                    float yaw = Mathf::DeltaAngle(m.yawStart, YawOf(v));
                    Quaternion q =
                        Quaternion::AngleAxis(-yaw, Vector3::up()) * Quaternion(v.x, v.y, v.z, v.w);
                    v = {q.x, q.y, q.z, q.w};
                }
                const Quaternion& r = rt.restRot[b];
                // Brought to the side of the rest rotation before summing; opposite signs of
                // nearly the same rotation would otherwise cancel out.
                if (Dot4(v, {r.x, r.y, r.z, r.w}) < 0) v = v * -1.0f;
                if (direct) {
                    const Vector4 a = Vector4() + v;
                    const float len2 = Dot4(a, a);
                    const float inv = len2 > 1e-12f ? 1.0f / std::sqrt(len2) : 0.0f;
                    rt.rot[b] = inv > 0 ? Quaternion(a.x * inv, a.y * inv, a.z * inv, a.w * inv) : r;
                    continue;
                }
                rt.accRot[b] = rt.accRot[b] + v * w;
                rt.wRot[b] += w;
            }
        }
        // Travel since the last step, by weight, so both states of a transition contribute. The
        // times are not wrapped, so a step from 0.9 to 1.1 across the loop point still moves
        // forward. Copies are taken because the second Root call may overwrite the entry of the
        // first.
        if (strip && w > 0 && p.time != p.prevTime) {
            const Runtime::RootAt now = rt.Root(m, p.time), before = rt.Root(m, p.prevTime);
            rt.rootLocalDelta += (now.offset - before.offset) * w;
            rt.yawDelta += (now.yaw - before.yaw) * w;
        }
    };
    // Plays one state at weight w, sharing it among the children of a blend: 0.4 with a blend of
    // 0.75 and 0.25 gives clips of 0.3 and 0.1. A state without a motion adds nothing, so its
    // share falls to the base pose.
    auto state = [&](int li, const Runtime::Playing& p, float w) {
        if (p.state < 0 || w <= 0) return;
        const auto& s = rt.StateOf(li, p.state);
        const bool root = li == 0;
        if (s.motion.kind == Kind::Clip) {
            clip(s.motion.clip, p, w, root);
        } else if (s.motion.kind == Kind::Blend1D) {
            std::array<float, 2> bw;
            std::array<int, 2> idx;
            int k = rt.BlendWeights(s.motion, p, bw, idx);
            for (int j = 0; j < k; ++j)
                if (bw[static_cast<size_t>(j)] > 0)
                    clip(s.motion.children[static_cast<size_t>(idx[static_cast<size_t>(j)])].motion, p,
                         w * bw[static_cast<size_t>(j)], root);
        }
    };

    // The clip motion that alone makes the base layer's pose at full weight, or null.
    auto alone = [&](const Runtime::Layer& L) -> const Controller::ClipMotion* {
        // A mask or a transition needs the general path.
        if (!L.allowed.empty() || L.inTransition || L.current.state < 0) return nullptr;
        const auto& s = rt.StateOf(0, L.current.state);
        if (s.motion.kind == Kind::Clip) return &s.motion.clip;
        if (s.motion.kind != Kind::Blend1D) return nullptr;
        std::array<float, 2> bw;
        std::array<int, 2> idx;
        const int k = rt.BlendWeights(s.motion, L.current, bw, idx);
        const Controller::ClipMotion* only = nullptr;
        for (int j = 0; j < k; ++j) {
            if (!(bw[static_cast<size_t>(j)] > 0)) continue;
            // A blend value right on a threshold gives weights 0 and 1: the zero is skipped above
            // and the other child still counts as alone.
            if (only || bw[static_cast<size_t>(j)] != 1.0f) return nullptr;
            only = &s.motion.children[static_cast<size_t>(idx[static_cast<size_t>(j)])].motion;
        }
        return only;
    };

    for (size_t li = 0; li < rt.layers.size(); ++li) {
        auto& L = rt.layers[li];
        const float layerWeight = li == 0 ? 1.0f : L.weight;
        if (layerWeight <= 0) continue;
        if (li == 0) {
            if (const Controller::ClipMotion* m = alone(L)) {
                // Bones the clip leaves alone keep the rest pose, as below.
                if (!m->drivesAll) {
                    // pos and rot still hold the last frame's result, layers above included, so
                    // they have to be reset first.
                    std::copy(rt.restPos.begin(), rt.restPos.end(), rt.pos.begin());
                    std::copy(rt.restRot.begin(), rt.restRot.end(), rt.rot.begin());
                }
                // The clip lambda reads this flag; it is cleared right after so that the layers
                // above go through the sums.
                direct = true;
                clip(*m, L.current, 1.0f, true);
                direct = false;
                continue;
            }
        }
        // Each layer starts from empty sums; what the layers below made is already in pos and rot.
        std::fill(rt.accPos.begin(), rt.accPos.end(), Vector3());
        std::fill(rt.accRot.begin(), rt.accRot.end(), Vector4());
        std::fill(rt.wPos.begin(), rt.wPos.end(), 0.0f);
        std::fill(rt.wRot.begin(), rt.wRot.end(), 0.0f);
        const int l = static_cast<int>(li);
        if (L.inTransition) {
            // At 0.1 of 0.4 the states weigh 0.75 and 0.25.
            float b = L.duration > 0 ? Mathf::Clamp01(L.elapsed / L.duration) : 1.0f;
            state(l, L.current, 1 - b);
            state(l, L.next, b);
        } else {
            state(l, L.current, 1);
        }
        // Bones a clip leaves alone keep the rest pose (base layer) or what the layers below made.
        for (size_t b = 0; b < n; ++b) {
            // A masked bone keeps what pos and rot already hold.
            if (!L.allowed.empty() && !L.allowed[b]) continue;
            const Vector3 basePos = li == 0 ? rt.restPos[b] : rt.pos[b];
            const Quaternion baseRot = li == 0 ? rt.restRot[b] : rt.rot[b];
            if (rt.wPos[b] > 0) {
                float w = rt.wPos[b];
                // A weight below 1 means that not all playing clips drive this bone. If just the
                // state at 0.75 does, the missing 0.25 is filled in from the base. At 1 or above,
                // dividing brings the sum back to an average.
                Vector3 p = w >= 1 ? rt.accPos[b] / w : rt.accPos[b] + basePos * (1 - w);
                rt.pos[b] = li == 0 ? p : Vector3::LerpUnclamped(basePos, p, layerWeight);
            } else if (li == 0) {
                rt.pos[b] = basePos;
            }
            if (rt.wRot[b] > 0) {
                float w = rt.wRot[b];
                Vector4 a = rt.accRot[b];
                // The missing share comes from the base rotation, its sign matched to the sum
                // first. No division by the weight is needed, since normalising takes care of the
                // length.
                if (w < 1) {
                    Vector4 r{baseRot.x, baseRot.y, baseRot.z, baseRot.w};
                    if (Dot4(a, r) < 0) r = r * -1.0f;
                    a = a + r * (1 - w);
                }
                const float len2 = Dot4(a, a);
                const float inv = len2 > 1e-12f ? 1.0f / std::sqrt(len2) : 0.0f;
                Quaternion q = inv > 0 ? Quaternion(a.x * inv, a.y * inv, a.z * inv, a.w * inv) : baseRot;
                // Upper layers replace what is below by their own weight; the base layer is taken
                // as it is.
                rt.rot[b] = li == 0 ? q : Quaternion::Lerp(baseRot, q, layerWeight);
            } else if (li == 0) {
                rt.rot[b] = baseRot;
            }
        }
    }
    // These are channels that no clip drives, so this loop and the next do not write over each
    // other.
    for (const auto& h : rt.held)
        if (Transform* t = h.bone.Get()) {
            if ((h.restore & 1) && !SameBits(t->localPosition(), h.position)) t->SetLocalPosition(h.position);
            if ((h.restore & 2) && !SameBits(t->localRotation(), h.kept)) t->SetLocalRotation(h.rotation);
        }
    for (size_t b = 0; b < n; ++b) {
        Transform* t = rt.bones[b].Get();
        if (!t) continue;
        if ((rt.driven[b] & 1) && !SameBits(t->localPosition(), rt.pos[b])) t->SetLocalPosition(rt.pos[b]);
        if (rt.driven[b] & 2) {
            // The write is skipped only when the same rotation is asked for again and the
            // transform still holds what the last write left. If IK or other code has turned the
            // bone since, it is written again.
            if (rt.rotWritten[b] && SameBits(rt.rot[b], rt.rotAsked[b]) &&
                SameBits(t->localRotation(), rt.rotKept[b]))
                continue;
            t->SetLocalRotation(rt.rot[b]);
            rt.rotAsked[b] = rt.rot[b];
            // Read back because the stored rotation may differ in its bits from the one asked for.
            rt.rotKept[b] = t->localRotation();
            rt.rotWritten[b] = 1;
        }
    }
}

// Turns the frame's root travel into world space and hands it either to the components that
// override OnAnimatorMove or to the built-in step.
void Animator::RootMotionPass() {
    Runtime& rt = *_rt;
    // Reset first, so deltaPosition and deltaRotation read as no motion in frames without root
    // motion.
    rt.deltaPosition = Vector3();
    rt.deltaRotation = Quaternion::identity();
    if (!rt.rootActive) return;
    const int rb = rt.controller->rootBoneIndex;
    Transform* root = rb >= 0 ? rt.bones[static_cast<size_t>(rb)].Get() : nullptr;
    // The root curves are local to the root bone's parent, so the travel is turned by that parent,
    // or by the object itself when there is no root bone or it has no parent.
    const Transform* frame = root && root->parent() ? root->parent() : &transform();
    rt.deltaPosition = frame->TransformVector(rt.rootLocalDelta);
    rt.deltaRotation = Quaternion::AngleAxis(rt.yawDelta, frame->up());
    // An override takes the place of the built-in step, even with applyRootMotion on; it reads the
    // motion from deltaPosition and deltaRotation.
    if (!rt.moveOverride) {
        if (applyRootMotion) ApplyBuiltinRootMotion();
        return;
    }
    const uint64_t generation = rt.generation;
    auto& comps = sceneObject().components();
    // Goes by index over the live list and tests each component afresh, because a hook may add,
    // disable or destroy others.
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->typeInfo() || !(c->typeInfo()->hooks & HookAnimatorMove) || c == this || !c->IsEnabled() ||
            c->IsDestroying())
            continue;
        Guarded(*c, "OnAnimatorMove", [&] { c->OnAnimatorMove(); });
        // A hook that led to a new Runtime ends the pass, as `rt` refers to the old one.
        if (!_rt || _rt->generation != generation) return;
    }
}

Vector3 Animator::deltaPosition() const {
    // Reads _rt as it is, so asking never builds a Runtime; before there is one, nothing has
    // moved.
    return _rt ? _rt->deltaPosition : Vector3();
}

Quaternion Animator::deltaRotation() const {
    return _rt ? _rt->deltaRotation : Quaternion::identity();
}

void Animator::ApplyBuiltinRootMotion() {
    if (!_rt) return;
    Transform& t = transform();
    t.SetPosition(t.position() + _rt->deltaPosition);
    // Multiplied from the left, since deltaRotation is a turn in world space.
    t.SetRotation(_rt->deltaRotation * t.rotation());
}

// --- inverse kinematics ----------------------------------------------------------------------------

bool Animator::IsHuman() const {
    // True when the hips and all twelve limb bones were found and are still there. IKPass relies
    // on it.
    Runtime& rt = Rt();
    if (!rt.bound) Bind();
    // A bone can only go with the hierarchy changing.
    const uint64_t generation = World::Get().hierarchyGeneration();
    if (rt.humanGeneration == generation) return rt.isHuman;
    rt.humanGeneration = generation;
    // Set ahead of the checks, so the early returns leave "no" as the kept answer.
    rt.isHuman = false;
    if (!rt.human[static_cast<size_t>(HumanBodyBones::Hips)]) return false;
    for (const auto& limb : LimbBones)
        for (HumanBodyBones b : limb)
            if (!rt.human[static_cast<size_t>(b)]) return false;
    rt.isHuman = true;
    return true;
}

// May return null for a bone the rig lacks or one destroyed since. The rig need not pass IsHuman
// for the bones it has to be found.
Transform* Animator::GetBoneTransform(HumanBodyBones bone) const {
    int i = static_cast<int>(bone);
    if (i < 0 || i >= BoneCount) return nullptr;
    Runtime& rt = Rt();
    if (!rt.bound) Bind();
    return rt.human[static_cast<size_t>(i)].Get();
}

// Clears the goals, lets components set them in OnAnimatorIK and then bends each limb that has a
// goal. It reads the bones as SamplePose left them.
void Animator::IKPass() {
    if (!IsHuman()) return;
    Runtime& rt = *_rt;
    for (int g = 0; g < GoalCount; ++g) {
        // Goals last one frame: a component has to set its weights again in each pass or the limb
        // follows the animation. A hint keeps its position and loses only its weight.
        rt.goals[static_cast<size_t>(g)] = {};
        rt.hints[static_cast<size_t>(g)].weight = 0;
    }
    const uint64_t generation = rt.generation;
    auto& comps = sceneObject().components();
    const auto& layers = rt.controller->layers;
    // One round of calls per layer that asks for it. Goals are not cleared between rounds, so a
    // later layer's values replace those set before.
    for (size_t li = 0; li < layers.size(); ++li) {
        if (!layers[li].ikPass) continue;
        for (size_t i = 0; i < comps.size(); ++i) {
            Component* c = comps[i].get();
            if (c == this || c == &transform() || !c->IsEnabled() || c->IsDestroying()) continue;
            // A type known not to override the hook has nothing to hear.
            if (const TypeInfo* t = c->typeInfo();
                t && (t->hooks & HookContacts) && !(t->hooks & HookAnimatorIK))
                continue;
            Guarded(*c, "OnAnimatorIK", [&] { c->OnAnimatorIK(static_cast<int>(li)); });
            // The goals just set belong to `rt`; if it was replaced, or the animator switched off,
            // there is nothing left to solve.
            if (!_rt || _rt->generation != generation || !IsActiveAndEnabled()) return;
        }
    }
    for (int g = 0; g < GoalCount; ++g) {
        const auto& goal = rt.goals[static_cast<size_t>(g)];
        if (goal.positionWeight <= 0 && goal.rotationWeight <= 0) continue;
        Transform* upper = rt.human[static_cast<size_t>(LimbBones[g][0])].Get();
        Transform* mid = rt.human[static_cast<size_t>(LimbBones[g][1])].Get();
        Transform* end = rt.human[static_cast<size_t>(LimbBones[g][2])].Get();
        if (!upper || !mid || !end) continue;
        // Read before the solve, because turning the upper and middle bones carries the end bone
        // along.
        const Quaternion endRotation = end->rotation();
        if (goal.positionWeight > 0 && goal.positionKnown) {
            // The weight moves the target, not the result: at 0.5 the limb reaches for the point
            // halfway between its animated place and the goal.
            Vector3 target = Vector3::Lerp(end->position(), goal.position, goal.positionWeight);
            // Knees bend forward and elbows back unless the pose or a hint says otherwise.
            Vector3 forward = transform().forward();
            // The first two goals are the legs, as in LimbBones.
            Vector3 bend = g < 2 ? forward : -forward;
            const auto& hint = rt.hints[static_cast<size_t>(g)];
            // Stays zero without a hint, and the hint's weight of 0 is passed along with it.
            Vector3 hintDir;
            if (hint.weight > 0) hintDir = hint.position - upper->position();
            TwoBoneIK::Solve(*upper, *mid, *end, target, bend, hintDir, hint.weight);
        }
        if (goal.rotationWeight > 0 && goal.rotationKnown)
            end->SetRotation(Quaternion::Slerp(endRotation, goal.rotation, goal.rotationWeight));
        else
            end->SetRotation(endRotation); // the foot keeps its animated turn as the leg moves
    }
}

namespace {
// Clamped because an enum can carry a number outside its names: -1 becomes 0 and 7 becomes 3, so
// the index stays within the arrays.
size_t GoalIndex(AvatarIKGoal g) {
    return static_cast<size_t>(std::clamp(static_cast<int>(g), 0, GoalCount - 1));
}
// Hints share the goals' index: IKPass pairs goal g with hint g, so the two enums must list the
// limbs in the same order.
size_t HintIndex(AvatarIKHint h) {
    return static_cast<size_t>(std::clamp(static_cast<int>(h), 0, GoalCount - 1));
}
} // namespace

// Has no effect until a position weight is set too, and holds only until the next IKPass clears
// the goals; OnAnimatorIK is the place to call it.
void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
    auto& g = Rt().goals[GoalIndex(goal)];
    g.position = position;
    g.positionKnown = true;
}
void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
    auto& g = Rt().goals[GoalIndex(goal)];
    // Normalised because the Slerp in IKPass expects a unit quaternion.
    g.rotation = rotation.Normalized();
    g.rotationKnown = true;
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
    Rt().goals[GoalIndex(goal)].positionWeight = Mathf::Clamp01(weight);
}
void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
    Rt().goals[GoalIndex(goal)].rotationWeight = Mathf::Clamp01(weight);
}
Vector3 Animator::GetIKPosition(AvatarIKGoal goal) const {
    auto& g = Rt().goals[GoalIndex(goal)];
    // Not set yet: the end bone's present place is read and kept, so later calls give the same
    // answer until IKPass clears the goals. Without the bone nothing is kept and the result is
    // zero.
    if (!g.positionKnown) {
        Transform* end = GetBoneTransform(LimbBones[GoalIndex(goal)][2]);
        if (!end) return {};
        g.position = end->position();
        g.positionKnown = true;
    }
    return g.position;
}
Quaternion Animator::GetIKRotation(AvatarIKGoal goal) const {
    auto& g = Rt().goals[GoalIndex(goal)];
    // As for the position; without the bone it is the identity.
    if (!g.rotationKnown) {
        Transform* end = GetBoneTransform(LimbBones[GoalIndex(goal)][2]);
        if (!end) return Quaternion::identity();
        g.rotation = end->rotation();
        g.rotationKnown = true;
    }
    return g.rotation;
}
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const {
    return Rt().goals[GoalIndex(goal)].positionWeight;
}
float Animator::GetIKRotationWeight(AvatarIKGoal goal) const {
    return Rt().goals[GoalIndex(goal)].rotationWeight;
}
void Animator::SetIKHintPosition(AvatarIKHint hint, Vector3 position) {
    // Outlives the frame, unlike the weight, which IKPass sets back to 0.
    Rt().hints[HintIndex(hint)].position = position;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
    Rt().hints[HintIndex(hint)].weight = Mathf::Clamp01(weight);
}

// --- life cycle ------------------------------------------------------------------------------------

void Animator::OnEnable() {
    // During a tick the system only notes the change, so an animator enabled by an event first
    // runs in the next tick.
    AnimationSystem::Get().Add(this);
}

void Animator::OnDisable() {
    AnimationSystem::Get().Remove(this);
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::AvatarIKGoal);

ENGINE_REFLECT_ENUM(engine::AvatarIKHint);

ENGINE_REFLECT(engine::Animator) {
    using engine::Animator;
    type.Field("controller", &Animator::controller);
    type.Field("applyRootMotion", &Animator::applyRootMotion);
    type.Field("speed", &Animator::speed);
    // The casts pick the overload that takes just a name.
    type.Operation("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::Play));
    type.Operation("SetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger));
    type.Operation("ResetTrigger",
                   static_cast<void (Animator::*)(const std::string&)>(&Animator::ResetTrigger));
    type.Operation("Rebind", &Animator::Rebind);
}

ENGINE_REFLECT(engine::StateBehaviour) {}
