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
class SceneObject;

/// A new or lasting contact between two solid colliders, as the simulation saw it.
struct ObservedContact {
    Collider* a = nullptr;
    Collider* b = nullptr;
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
    /// Takes this step's overlaps (pairs with a trigger) and contacts (solid pairs with a dynamic body)
    /// and queues the callbacks they cause. Both lists are consumed.
    void Update(std::vector<std::pair<Collider*, Collider*>>& overlaps,
                std::vector<ObservedContact>& contacts);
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
    };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        int contact = -1;
    };
    void Deliver(const Event& e);
    /// Calls `call` on the enabled components of `self`'s object and of its rigid body's object.
    template <class Fn> void Notify(Collider& self, const Ref<Collider>& other, const char* hook, Fn call);
    template <class Fn>
    void NotifyObject(SceneObject& o, const Ref<Collider>& other, const char* hook, Fn& call);

    std::vector<Pair> _overlaps; // sorted by keys
    std::vector<std::pair<uint64_t, uint64_t>> _touching;
    std::vector<Event> _events;
    std::vector<Event> _pendingExits;
    std::vector<ObservedContact> _contacts;
    std::vector<Pair> _scratch;
    std::vector<Ref<Component>> _receivers;
};

} // namespace engine
