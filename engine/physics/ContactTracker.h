#pragma once

// Engine-internal: which colliders overlap or touch, and the callbacks that follow from it.

#include "engine/core/Object.h"
#include "engine/physics/ContactPoint.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Collider;
class Component;
class Rigidbody;
class SceneObject;

/// Two colliders found overlapping in this step (one of them a trigger), with the rigid bodies they
/// belong to.
struct ObservedOverlap {
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
};

/// A contact between two solid colliders (one with a dynamic body), as the simulation saw it.
struct ObservedContact {
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    /// Velocity of a's body minus b's, before the step.
    Vector3 relativeVelocity;
    Vector3 impulse;
    /// Seen from a: normals point toward a.
    std::vector<ContactPoint> points;
};

/// Keeps the overlapping trigger pairs and touching collider pairs from one physics step to the next
/// and turns the differences into enter, stay and exit callbacks, in creation order of the colliders.
/// Callbacks go to the enabled components of each collider's object and of its rigid body's object.
class ContactTracker {
public:
    /// Takes this step's overlaps, the solid pairs touching (instance ids, lower first) and the
    /// details of those that were not touching before, and queues the callbacks they cause. The lists
    /// are consumed. Cost: a sort of the lists and a merge with the previous step.
    void Update(std::vector<ObservedOverlap>& overlaps, std::vector<std::pair<uint64_t, uint64_t>>& touching,
                std::vector<ObservedContact>& newContacts);
    /// Whether two colliders (instance ids, lower first) touched in the last step.
    bool Touching(std::pair<uint64_t, uint64_t> key) const;
    /// A collider leaves the simulation: its pairs end. Unless `silently` (it is being destroyed),
    /// the exits are heard at the next dispatch.
    void Forget(const Collider& collider, bool silently);
    /// Delivers the queued callbacks. Safe against callbacks that destroy, deactivate or disable.
    void Dispatch();
    void Clear();
    /// Number of pairs overlapping now (tools and benchmarks).
    size_t overlapCount() const { return _overlaps.size(); }

private:
    enum class Kind { Enter, Stay, Exit, CollisionEnter };
    struct Pair {
        uint64_t ka = 0, kb = 0;
        Ref<Collider> a, b;
        Rigidbody* bodyA = nullptr; // as seen in this step; exits look the bodies up again
        Rigidbody* bodyB = nullptr;
        bool ended = false;
        // Its stays were heard by nobody at this listener generation of the world, with these bodies.
        uint64_t quietGeneration = 0;
        Rigidbody* quietA = nullptr;
        Rigidbody* quietB = nullptr;
    };
    struct Event {
        Kind kind;
        uint32_t index; // into _overlaps, _ended or _contacts
    };
    void Deliver(const Event& e);
    template <class Fn>
    void Notify(Collider& self, Rigidbody* body, bool bodyKnown, Collider& other, const char* hook,
                uint32_t bit, Fn& call);
    template <class Fn>
    void NotifyObject(SceneObject& o, Collider& other, const char* hook, uint32_t bit, Fn& call);

    std::vector<Pair> _overlaps; // sorted by keys
    std::vector<Pair> _next;
    std::vector<Pair> _ended;
    std::vector<Pair> _pendingExits;
    std::vector<std::pair<uint64_t, uint64_t>> _touching;
    // The last step's overlaps as handed over (keys, lower first) and their order by keys.
    std::vector<std::pair<uint64_t, uint64_t>> _lastKeys;
    std::vector<uint32_t> _order;
    std::vector<ObservedContact> _contacts;
    std::vector<Event> _events;
    std::vector<Event> _enters;
    std::vector<uint32_t> _stays;
    std::vector<Component*> _receivers;
    bool _dispatching = false;
};

} // namespace engine
