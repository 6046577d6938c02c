#pragma once

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

#include <memory>

class btRigidBody;

namespace engine {

struct JointConstraint;

/// Holds its object's rigid body to another one (or to the world) with a Bullet constraint. The
/// joint is made at the first physics step in which its bodies simulate and one of them is dynamic;
/// its pivot is where the anchor is then, and its limits count from the two bodies' relative pose
/// at the joint's start (a rig's rest pose, before any animation), so a chain of animated
/// kinematic bones that turns into a ragdoll bends as a body does from wherever it was. Without a
/// `connectedBody` the joint holds to the nearest rigid body above its object, or to the world when
/// there is none.
class Joint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    /// The joint's pivot in the object's own axes.
    Vector3 anchor{0, 0, 0};
    /// The joint's main axis in the object's own axes: a hinge turns about it, a character joint
    /// twists about it.
    Vector3 axis{1, 0, 0};
    /// Whether the two joined bodies still collide with each other.
    bool enableCollision = false;

    Joint();
    ~Joint() override;

    /// True while the constraint is in the simulation.
    bool IsConnected() const;
    /// The body the joint holds to (the connected one or the one found above), or null for the world.
    Rigidbody* ConnectedBodyInUse() const;
    /// The pivot in world space, as it sits on this object's body.
    Vector3 WorldAnchor() const;
    /// While connected: the pivot in world space as it sits on the body held to (or the world); the
    /// distance to WorldAnchor() is how far the joint is pulled apart.
    Vector3 ConnectedWorldAnchor() const;

    void OnEnable() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Engine-internal: the physics world drops the joints of a body before the body goes, and all of
    // them before the world itself goes.
    static void BodyLeaving(btRigidBody& body);
    static void WorldLeaving();

protected:
    friend struct JointConstraint;
    std::unique_ptr<JointConstraint> _joint;
    /// Makes the constraint; `frameA`/`frameB` place the joint frame (x along `axis`) in each body.
    virtual void Connect(JointConstraint& j) = 0;

private:
    void Release(bool worldAlive);
    /// GetComponent<Rigidbody>(), kept while the object's component list keeps its length and the
    /// one found stays: every step asks, and the answer almost never changes.
    Rigidbody* OwnBody();
    Ref<Rigidbody> _own;
    size_t _ownSeen = static_cast<size_t>(-1);
    // The body above the parent, for this parent, hierarchy and set of bodies.
    mutable const Transform* _aboveFor = nullptr;
    mutable uint64_t _aboveHierarchy = 0, _aboveOwners = 0;
    mutable Rigidbody* _above = nullptr;
    bool _broken = false; // the body it held to went away; enabling again retries
    // This object's pose relative to the connected body's object at start.
    Ref<Rigidbody> _restBody;
    Vector3 _restPosition;
    Quaternion _restRotation;
};

/// Holds the two bodies in their relative pose.
class FixedJoint : public Joint {
protected:
    void Connect(JointConstraint& j) override;
};

/// A hinge about `axis`, as a knee or an elbow, turning from `minAngle` to `maxAngle` degrees.
class HingeJoint : public Joint {
public:
    bool useLimits = true;
    float minAngle = -90;
    float maxAngle = 0;

protected:
    void Connect(JointConstraint& j) override;
};

/// A ball joint with a cone of swing and a twist limit, as a shoulder, a hip or the neck: the body
/// twists about `axis` up to `twistLimit` degrees either way, and swings away from it up to
/// `swingLimit1` degrees toward `swingAxis` and `swingLimit2` degrees across.
class CharacterJoint : public Joint {
public:
    Vector3 swingAxis{0, 0, 1};
    float twistLimit = 20;
    float swingLimit1 = 45;
    float swingLimit2 = 45;

protected:
    void Connect(JointConstraint& j) override;
};

} // namespace engine
