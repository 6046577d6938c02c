#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/core/Result.h"
#include "engine/core/Vector3.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// What an animator plays: parameters, and layers of states that play clips or 1D blends, joined by
/// transitions. Authored as .controller.json; the same controller serves any number of animators,
/// which keep their own parameter values, states and behaviour instances.
///
///   { "parameters": [ { "name": "Is Running", "type": "Bool" }, { "name": "Shoot", "type": "Trigger" } ],
///     "layers": [ { "name": "Base Layer", "defaultState": "Idle",
///       "states": [ { "name": "Idle", "clip": "Idle.clip.json",
///                     "transitions": [ { "to": "Run", "conditions": [ { "parameter": "Is Running",
///                                        "mode": "If" } ], "duration": 0.15 } ] },
///                   { "name": "Steps", "blendTree": { "parameter": "MoveDirection", "children": [
///                       { "clip": "StepLeft.clip.json", "threshold": -1 },
///                       { "clip": "StepRight.clip.json", "threshold": 1 } ] } } ],
///       "anyState": [ { "to": "Kick", "conditions": [ { "parameter": "Shoot", "mode": "If" } ] } ] } ] }
///
/// Keys (any key starting with "$" is a comment):
/// - top level: "parameters", "layers", "rootBone" (the bone whose travel is root motion, "Hips").
/// - parameter: "name", "type" (Float, Int, Bool, Trigger), "default".
/// - layer: "name", "states", "defaultState" (else the first), "anyState" (transitions from every
///   state), "weight" (layers above the first override the pose by it), "mask" (bone names the layer
///   may drive; all when absent), "ikPass" (hears OnAnimatorIK; true).
/// - state: "name", "clip" (a file relative to this controller's folder, or an inline clip object) or
///   "blendTree", "speed", "speedParameter" (a Float multiplying the speed), "tag", "behaviours"
///   ([{"type": "Registered::Type", field: value...}]), "transitions".
/// - blend tree: "parameter" (Float or Int), "children" ([{"clip", "threshold"}], thresholds
///   increasing), "damping" (seconds the blend takes to follow a jump of the parameter, 0: at once).
/// - transition: "to", "conditions", "hasExitTime" (implied by "exitTime"), "exitTime" (normalised
///   time of the state being left; below 1 on a looping state: offered once per loop), "duration"
///   (cross-fade, 0.15), "fixedDuration" (seconds, else in the left state's normalised time),
///   "offset" (normalised start of the destination), "canTransitionToSelf" (any-state only, false).
///   The first transition whose conditions hold wins; any-state transitions are tried first; a
///   transition in progress is not interrupted.
/// - condition: "parameter", "mode" (If, IfNot for bools and triggers; Greater, Less for numbers;
///   Equals, NotEqual for ints), "threshold". A transition that fires consumes the triggers it tests.
///
/// Every error (unknown key, parameter or state, a mode that does not fit, a clip that does not load)
/// fails the whole controller with a message naming the file, layer, state and transition. A
/// behaviour type that is not registered is only a warning: game behaviours may be named before their
/// code exists, and the state plays without the behaviour until it is registered.
class AnimatorController {
public:
    enum class ParameterType { Float, Int, Bool, Trigger };
    enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

    struct Parameter {
        std::string name;
        int nameHash = 0;
        ParameterType type = ParameterType::Float;
        float defaultFloat = 0; // float and int parameters
        bool defaultBool = false;
    };
    struct Condition {
        ConditionMode mode = ConditionMode::If;
        int parameter = -1; // index into parameters
        float threshold = 0;
    };
    struct Transition {
        int destination = -1; // state index in the layer
        std::vector<Condition> conditions;
        bool hasExitTime = false;
        float exitTime = 1; // normalised time of the source state
        float duration = 0.15f;
        bool fixedDuration = true;        // duration in seconds, else in source normalised time
        float offset = 0;                 // normalised start time of the destination
        bool canTransitionToSelf = false; // any-state transitions only
    };
    /// A clip as one state plays it: which bone each curve drives and the root curves for root motion.
    struct ClipMotion {
        std::shared_ptr<AnimationClip> clip;
        std::vector<int> curveBone; // bone index per curve of the clip
        int rootPositionCurve = -1, rootRotationCurve = -1;
        Vector3 rootStart, rootEnd;     // root position at 0 and at the end
        float yawStart = 0, yawEnd = 0; // root yaw (degrees) at 0 and at the end
        int keySlot = 0;                // where its curves' key cursors start among an animator's `keySlots`
        bool drivesAll = false; // its curves move every bone property any clip of the controller moves
    };
    struct BlendChild {
        ClipMotion motion;
        float threshold = 0;
    };
    struct Motion {
        enum class Kind { None, Clip, Blend1D } kind = Kind::None;
        ClipMotion clip;
        int blendParameter = -1;          // float parameter of a 1D blend
        float damping = 0;                // seconds the blend takes to follow a change (about 63%)
        std::vector<BlendChild> children; // by increasing threshold
    };
    /// A state behaviour named by type; created per animator when the type is registered.
    struct BehaviourSpec {
        std::string typeName;
        std::shared_ptr<const nlohmann::json> fields; // a JSON object of the fields; never null
    };
    struct State {
        std::string name, tag;
        int nameHash = 0, fullPathHash = 0, tagHash = 0;
        Motion motion;
        float speed = 1;
        int speedParameter = -1; // float parameter multiplying the speed, or -1
        std::vector<Transition> transitions;
        std::vector<BehaviourSpec> behaviours;
    };
    struct Layer {
        std::string name;
        float defaultWeight = 1;
        bool ikPass = true;
        std::vector<int> mask; // bone indices the layer may drive; empty: all
        int defaultState = 0;
        std::vector<State> states;
        std::vector<Transition> anyStateTransitions;
    };

    std::string source; // file the controller came from
    std::vector<Parameter> parameters;
    std::vector<Layer> layers;
    std::vector<std::string> bones; // every bone a clip of this controller drives
    std::string rootBone = "Hips";
    int rootBoneIndex = -1;
    int keySlots = 0; // key cursors an animator keeps: one per curve of every clip motion

    /// Builds a controller from its JSON. Clip paths resolve against `folder`. When anything is
    /// wrong, the error names the file, layer, state and transition.
    static Result<std::shared_ptr<AnimatorController>>
    FromJson(const nlohmann::json& j, const std::string& source, const std::string& folder);
    int FindParameter(int nameHash) const;
    int FindState(int layer, int nameOrFullPathHash) const;
    int FindBone(std::string_view name) const;
};

} // namespace engine
