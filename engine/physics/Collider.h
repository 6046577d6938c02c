#pragma once

#include "engine/core/Quaternion.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/Component.h"

namespace engine {

class Rigidbody;
struct PhysicsShape;

/// Base of the collision shapes. A collider without a rigid body of its own belongs to the nearest
/// enabled rigid body above it and moves with it; with none, it is static and follows its transform.
/// The fields may change at any time; the simulation picks them up at its next step or query.
/// Disabling the component takes the shape out of the world.
///
/// Trigger callbacks. Two overlapping colliders, at least one a trigger and at least one with a rigid
/// body (kinematic counts), are a pair; shapes that merely touch overlap. In the physics step where a
/// pair begins both sides hear OnTriggerEnter, in every later step while it lasts OnTriggerStay, and
/// in the step where it ends OnTriggerExit. A side's listeners are the enabled components of the
/// collider's object and, when it differs, of its rigid body's object. Within a step: exits, then
/// enters, then stays, each by the creation order of the pair's colliders, the older side hearing
/// first. A collider that is disabled or whose object is deactivated ends its pairs: the exits are
/// heard at the next physics step by whoever still listens. A collider that is being destroyed ends
/// its pairs silently; it counts as absent at once. Callbacks may destroy, deactivate, disable or
/// create anything.
///
/// Collision callbacks. Solid colliders that come into contact, where at least one has a dynamic
/// body, make both sides hear OnCollisionEnter once per touch (in the same order as above).
class Collider : public Component {
public:
    /// A trigger reports overlaps instead of pushing back.
    bool isTrigger = false;
    PhysicsMaterial material;

    /// The shape in world units, relative to the collider's object (scale applied, rotation not).
    struct Shape {
        enum class Kind { Box, Sphere, Capsule };
        Kind kind = Kind::Box;
        /// Offset of the shape's centre from the object's origin, in the object's axes, scaled.
        Vector3 center;
        /// Box: half size per axis.
        Vector3 halfExtents;
        /// Sphere and capsule radius; capsule height (end to end, at least twice the radius).
        float radius = 0, height = 0;
        /// Capsule axis: 0 x, 1 y, 2 z.
        int direction = 1;
    };

    Collider() = default;
    ~Collider() override;

    /// The rigid body this collider moves with (nearest enabled one on its object or above), or null.
    /// Walks up the hierarchy: a few pointer steps.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the shape, from the current transform (empty at the object's position
    /// while the collider is disabled).
    Bounds bounds() const;
    /// The shape for a world scale of `scale`.
    virtual Shape DescribeShape(Vector3 scale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsShape* _state = nullptr;
};

} // namespace engine
