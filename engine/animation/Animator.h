#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorStateInfo.h"
#include "engine/animation/AvatarIKGoal.h"
#include "engine/animation/AvatarIKHint.h"
#include "engine/animation/HumanBodyBones.h"
#include "engine/core/Event.h"
#include "engine/core/Quaternion.h"
#include "engine/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimatorController;

/// Plays a controller on the bones below its object. Every frame (at the animation stage) it takes
/// transitions, advances its states, raises clip events and state-behaviour calls, writes the pose,
/// runs the root-motion pass and then the inverse-kinematics pass. A disabled animator does nothing
/// and keeps its state; `speed` 0 freezes it in place.
class Animator : public Component {
public:
    /// The controller asset ({"asset": "animation/x.controller.json"} in scene data).
    std::shared_ptr<AnimatorController> controller;
    /// Moves the object by the root bone's horizontal travel and yaw, which then leave the pose. A
    /// (registered) component of the object that overrides OnAnimatorMove takes the pass over: the
    /// travel still leaves the pose and that component applies it, or not, itself.
    bool applyRootMotion = false;
    /// Multiplies the playback of every layer, transitions included.
    float speed = 1;
    /// Raised for every clip event, before the event calls its operation on the object's components.
    /// An event someone listens to counts as heard (no "no receiver" report).
    Event<Animator&, const AnimationClip::Event&> onClipEvent;

    Animator();
    ~Animator() override;

    /// The id parameters and states are found by (stable: the same name gives the same id).
    static int StringToHash(std::string_view name);

    // Parameters, by name or id. An unknown name is reported once per animator; float and int
    // parameters accept either numeric setter.
    void SetFloat(const std::string& name, float value);
    void SetFloat(int id, float value);
    float GetFloat(const std::string& name) const;
    float GetFloat(int id) const;
    void SetInteger(const std::string& name, int value);
    void SetInteger(int id, int value);
    int GetInteger(const std::string& name) const;
    int GetInteger(int id) const;
    void SetBool(const std::string& name, bool value);
    void SetBool(int id, bool value);
    bool GetBool(const std::string& name) const;
    bool GetBool(int id) const;
    /// Sets a trigger: it stays set until a transition that tests it fires (which consumes it) or
    /// until it is reset. Setting it twice is the same as once.
    void SetTrigger(const std::string& name);
    void SetTrigger(int id);
    void ResetTrigger(const std::string& name);
    void ResetTrigger(int id);
    bool HasParameter(const std::string& name) const;

    /// Switches a layer (-1: the first layer that has the state) to the state at once, from
    /// `normalizedTime`; any transition in progress is dropped.
    void Play(const std::string& stateName, int layer, float normalizedTime = 0);
    void Play(const std::string& stateName) { Play(stateName, -1, 0); }
    /// The state playing on the layer (during a transition: the one being left).
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// The state a transition is heading for; an empty info when there is no transition.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    int layerCount() const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    /// Root travel of the last evaluation, in world space (horizontal only) and as a yaw; zero while
    /// neither applyRootMotion nor an OnAnimatorMove override asks for root motion.
    Vector3 deltaPosition() const;
    Quaternion deltaRotation() const;
    /// Moves the object by deltaPosition and turns it by deltaRotation (what root motion does when no
    /// component takes over the pass).
    void ApplyBuiltinRootMotion();

    // Inverse kinematics. Goals start each IK pass at the animated pose with weight 0; set them in
    // OnAnimatorIK. A weight of 1 puts the limb's end on the goal (or as near as the limb reaches);
    // without a rotation goal the end keeps its animated world rotation while the limb moves.
    void SetIKPosition(AvatarIKGoal goal, Vector3 position);
    void SetIKRotation(AvatarIKGoal goal, Quaternion rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    /// The goal as it stands: the animated end of the limb, or what was set in this pass.
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    /// Where a knee or elbow should point (blended in by the weight; 0 bends the way the pose does).
    void SetIKHintPosition(AvatarIKHint hint, Vector3 position);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    /// The rig's bone object for a role, found by name below the animator; null when there is none.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    /// True when every bone of the four limbs, hips included, was found.
    bool IsHuman() const;

    /// Advances by `deltaTime` seconds of game time. The engine calls it every frame; tests and tools
    /// may call it directly. Cost: one sample per curve of each playing clip, plus the passes.
    void Update(float deltaTime);
    /// Finds the bones again and takes their current pose as the rest pose.
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Runtime;
    Runtime& Rt() const;
    Runtime& MakeRt() const;
    int ParameterIndex(int id, const std::string* name, int kinds) const;
    void Bind() const;
    void StepLayer(int layer, float dt);
    bool Dispatch();
    void SamplePose();
    void RootMotionPass();
    void IKPass();

    mutable std::unique_ptr<Runtime> _rt;
};

} // namespace engine
