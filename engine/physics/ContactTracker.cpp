#include "engine/physics/ContactTracker.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

#include <algorithm>

namespace engine {

namespace {

bool Gone(const Ref<Collider>& c) {
    return !c || c->IsDestroying() || c->sceneObject().IsDestroying();
}

bool KeyLess(uint64_t a0, uint64_t b0, uint64_t a1, uint64_t b1) {
    return a0 != a1 ? a0 < a1 : b0 < b1;
}

// Components that never listen: the transform and the physics components themselves.
bool Deaf(const Component& c) {
    static const TypeInfo* deaf[] = {TypeRegistry::Find<BoxCollider>(), TypeRegistry::Find<SphereCollider>(),
                                     TypeRegistry::Find<CapsuleCollider>(), TypeRegistry::Find<Rigidbody>()};
    const TypeInfo* t = c.typeInfo();
    return t && std::find(std::begin(deaf), std::end(deaf), t) != std::end(deaf);
}

// Whether a callback of this kind on this object would reach anyone: the first half of NotifyObject,
// without its snapshot.
bool Hears(const SceneObject& o, uint32_t bit) {
    if (!o.IsActiveInHierarchy() || o.IsDestroying()) return false;
    const Component* transform = &o.transform();
    for (const auto& c : o.components())
        if (c->HasContactHook(bit) && c.get() != transform && c->IsEnabled() && !c->IsDestroying() &&
            !Deaf(*c))
            return true;
    return false;
}

// A side of a pair whose bodies are known: its collider's object and its body's.
bool SideHears(const Collider& self, const Rigidbody* body, uint32_t bit) {
    const SceneObject& own = self.sceneObject();
    if (Hears(own, bit)) return true;
    return body && &body->sceneObject() != &own && Hears(body->sceneObject(), bit);
}

} // namespace

bool ContactTracker::Touching(std::pair<uint64_t, uint64_t> key) const {
    return std::binary_search(_touching.begin(), _touching.end(), key);
}

void ContactTracker::Update(std::vector<ObservedOverlap>& overlaps,
                            std::vector<std::pair<uint64_t, uint64_t>>& touching,
                            std::vector<ObservedContact>& contacts) {
    // Keys once, lower id first; then the order by keys. The broadphase hands its pairs over in the
    // same order step after step, so while the same pairs overlap their sorted order is the last one.
    bool same = overlaps.size() == _lastKeys.size();
    for (uint32_t k = 0; k < overlaps.size(); ++k) {
        ObservedOverlap& o = overlaps[k];
        uint64_t ka = o.a->instanceId(), kb = o.b->instanceId();
        if (ka > kb) {
            std::swap(o.a, o.b);
            std::swap(o.bodyA, o.bodyB);
            std::swap(ka, kb);
        }
        if (same && (_lastKeys[k].first != ka || _lastKeys[k].second != kb)) same = false;
        if (!same) {
            if (k < _lastKeys.size())
                _lastKeys[k] = {ka, kb};
            else
                _lastKeys.emplace_back(ka, kb);
        }
    }
    if (!same) {
        _lastKeys.resize(overlaps.size());
        _order.resize(overlaps.size());
        for (uint32_t k = 0; k < _order.size(); ++k)
            _order[k] = k;
        std::sort(_order.begin(), _order.end(), [this](uint32_t p, uint32_t q) {
            return KeyLess(_lastKeys[p].first, _lastKeys[p].second, _lastKeys[q].first, _lastKeys[q].second);
        });
    }

    // Exits of colliders that left since the last step come first, then this step's changes.
    _events.clear();
    _ended.clear();
    _ended.swap(_pendingExits);
    _next.clear();
    _stays.clear();
    size_t i = 0, j = 0;
    const size_t n = _order.size();
    // Most steps see the very pairs of the last one: all of them stay, in place.
    bool allStay = n == _overlaps.size();
    for (size_t k = 0; allStay && k < n; ++k)
        allStay =
            _lastKeys[_order[k]].first == _overlaps[k].ka && _lastKeys[_order[k]].second == _overlaps[k].kb;
    if (allStay) {
        for (size_t k = 0; k < n; ++k) {
            const ObservedOverlap& seen = overlaps[_order[k]];
            _overlaps[k].bodyA = seen.bodyA;
            _overlaps[k].bodyB = seen.bodyB;
            _stays.push_back(static_cast<uint32_t>(k));
        }
        i = j = n;
        _next.swap(_overlaps); // swapped back below
    }
    while (i < _overlaps.size() || j < n) {
        if (j < n && j > 0 && _lastKeys[_order[j]] == _lastKeys[_order[j - 1]]) {
            ++j; // the same pair seen twice
            continue;
        }
        const ObservedOverlap* seen = j < n ? &overlaps[_order[j]] : nullptr;
        uint64_t ka = seen ? _lastKeys[_order[j]].first : 0, kb = seen ? _lastKeys[_order[j]].second : 0;
        bool oldFirst = i < _overlaps.size() && (!seen || KeyLess(_overlaps[i].ka, _overlaps[i].kb, ka, kb));
        bool newFirst = seen && (i == _overlaps.size() || KeyLess(ka, kb, _overlaps[i].ka, _overlaps[i].kb));
        if (oldFirst) {
            // A pair whose collider is being destroyed ends without a word: it counts as absent.
            Pair& p = _overlaps[i++];
            if (!Gone(p.a) && !Gone(p.b)) _ended.push_back(std::move(p));
        } else if (newFirst) {
            _next.push_back(
                {ka, kb, Ref<Collider>(seen->a), Ref<Collider>(seen->b), seen->bodyA, seen->bodyB});
            _events.push_back({Kind::Enter, static_cast<uint32_t>(_next.size() - 1)});
            ++j;
        } else {
            Pair& p = _overlaps[i++];
            p.bodyA = seen->bodyA;
            p.bodyB = seen->bodyB;
            _next.push_back(std::move(p));
            _stays.push_back(static_cast<uint32_t>(_next.size() - 1));
            ++j;
        }
    }
    overlaps.clear();
    _overlaps.swap(_next);
    // Order: exits, enters, stays (the lists keep their room from step to step).
    _enters.swap(_events);
    _events.clear();
    for (uint32_t k = 0; k < _ended.size(); ++k)
        _events.push_back({Kind::Exit, k});
    _events.insert(_events.end(), _enters.begin(), _enters.end());
    _enters.clear();
    for (uint32_t k : _stays)
        _events.push_back({Kind::Stay, k});

    // Solid contacts: only a new touch is reported.
    for (auto& c : contacts)
        if (c.a->instanceId() > c.b->instanceId()) {
            std::swap(c.a, c.b);
            std::swap(c.bodyA, c.bodyB);
            c.relativeVelocity = -c.relativeVelocity;
            c.impulse = -c.impulse;
            for (auto& p : c.points) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
        }
    std::sort(contacts.begin(), contacts.end(), [](const ObservedContact& p, const ObservedContact& q) {
        return KeyLess(p.a->instanceId(), p.b->instanceId(), q.a->instanceId(), q.b->instanceId());
    });
    _contacts.clear();
    for (auto& c : contacts) {
        if (!_contacts.empty() && _contacts.back().a == c.a && _contacts.back().b == c.b) continue;
        _contacts.push_back(std::move(c));
        _events.push_back({Kind::CollisionEnter, static_cast<uint32_t>(_contacts.size() - 1)});
    }
    contacts.clear();
    std::sort(touching.begin(), touching.end());
    touching.erase(std::unique(touching.begin(), touching.end()), touching.end());
    _touching.swap(touching);
    touching.clear();
}

void ContactTracker::Forget(const Collider& collider, bool silently) {
    uint64_t id = collider.instanceId();
    auto involved = [id](const Pair& p) { return p.ka == id || p.kb == id; };
    for (Pair& p : _overlaps)
        if (involved(p) && !p.ended) {
            p.ended = true;
            if (!silently) _pendingExits.push_back({p.ka, p.kb, p.a, p.b});
        }
    // While callbacks run, events still point into the list; it is compacted afterwards.
    if (!_dispatching)
        _overlaps.erase(
            std::remove_if(_overlaps.begin(), _overlaps.end(), [](const Pair& p) { return p.ended; }),
            _overlaps.end());
    _touching.erase(std::remove_if(_touching.begin(), _touching.end(),
                                   [id](const auto& k) { return k.first == id || k.second == id; }),
                    _touching.end());
}

void ContactTracker::Dispatch() {
    _dispatching = true;
    for (size_t i = 0; i < _events.size(); ++i)
        Deliver(_events[i]);
    _dispatching = false;
    _events.clear();
    _ended.clear();
    _contacts.clear();
    _overlaps.erase(std::remove_if(_overlaps.begin(), _overlaps.end(), [](const Pair& p) { return p.ended; }),
                    _overlaps.end());
}

void ContactTracker::Clear() {
    _overlaps.clear();
    _next.clear();
    _ended.clear();
    _pendingExits.clear();
    _touching.clear();
    _lastKeys.clear();
    _order.clear();
    _contacts.clear();
    _events.clear();
    _enters.clear();
    _stays.clear();
    _receivers.clear();
    _dispatching = false;
}

template <class Fn>
void ContactTracker::NotifyObject(SceneObject& o, Collider& other, const char* hook, uint32_t bit, Fn& call) {
    if (!o.IsActiveInHierarchy() || o.IsDestroying()) return;
    // Snapshot: callbacks may add or remove components. Nothing is freed before the end of the frame,
    // so the pointers stay readable; removed ones are skipped.
    size_t base = _receivers.size();
    for (const auto& c : o.components())
        if (c->HasContactHook(bit) && c.get() != &o.transform() && c->IsEnabled() && !c->IsDestroying() &&
            !Deaf(*c))
            _receivers.push_back(c.get());
    for (size_t k = base; k < _receivers.size(); ++k) {
        Component* c = _receivers[k];
        if (c->IsRemoved() || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        if (other.IsRemoved()) break;
        World::Get().SafeCall(*c, hook, [&] { call(*c, other); });
    }
    _receivers.resize(base);
}

template <class Fn>
void ContactTracker::Notify(Collider& self, Rigidbody* body, bool bodyKnown, Collider& other,
                            const char* hook, uint32_t bit, Fn& call) {
    if (self.IsRemoved() || other.IsRemoved()) return;
    SceneObject& own = self.sceneObject();
    if (!bodyKnown) body = self.attachedRigidbody();
    SceneObject* bodyObject = body && &body->sceneObject() != &own ? &body->sceneObject() : nullptr;
    NotifyObject(own, other, hook, bit, call);
    if (bodyObject && !body->IsRemoved() && !self.IsRemoved())
        NotifyObject(*bodyObject, other, hook, bit, call);
}

void ContactTracker::Deliver(const Event& e) {
    if (e.kind == Kind::CollisionEnter) {
        const ObservedContact& oc = _contacts[e.index];
        if (oc.a->IsRemoved() || oc.b->IsRemoved()) return;
        auto describe = [](const ObservedContact& c, bool fromA) {
            Collision col;
            Collider* other = fromA ? c.b : c.a;
            col.collider = other;
            col.rigidbody = fromA ? c.bodyB : c.bodyA;
            col.transform = col.rigidbody ? &col.rigidbody->transform() : &other->transform();
            col.relativeVelocity = fromA ? c.relativeVelocity : -c.relativeVelocity;
            col.impulse = fromA ? c.impulse : -c.impulse;
            col.contacts = c.points;
            if (!fromA)
                for (auto& p : col.contacts) {
                    p.normal = -p.normal;
                    std::swap(p.thisCollider, p.otherCollider);
                }
            return col;
        };
        Collision forA = describe(oc, true), forB = describe(oc, false);
        auto callA = [&forA](Component& c, Collider&) { c.OnCollisionEnter(forA); };
        auto callB = [&forB](Component& c, Collider&) { c.OnCollisionEnter(forB); };
        Notify(*oc.a, oc.bodyA, true, *oc.b, "OnCollisionEnter", HookCollisionEnter, callA);
        Notify(*oc.b, oc.bodyB, true, *oc.a, "OnCollisionEnter", HookCollisionEnter, callB);
        return;
    }
    Pair& p = e.kind == Kind::Exit ? _ended[e.index] : _overlaps[e.index];
    // A pair heard by nobody stays so while no component anywhere starts or stops listening.
    const uint64_t listeners = World::Get().listenerGeneration();
    if (e.kind == Kind::Stay && p.quietGeneration == listeners && p.quietA == p.bodyA && p.quietB == p.bodyB)
        return;
    Collider* a = p.a.Get();
    Collider* b = p.b.Get();
    if (!a || !b) return;
    const char* hook = e.kind == Kind::Enter  ? "OnTriggerEnter"
                       : e.kind == Kind::Stay ? "OnTriggerStay"
                                              : "OnTriggerExit";
    const uint32_t bit = e.kind == Kind::Enter  ? HookTriggerEnter
                         : e.kind == Kind::Stay ? HookTriggerStay
                                                : HookTriggerExit;
    auto call = [kind = e.kind](Component& c, Collider& other) {
        if (kind == Kind::Enter)
            c.OnTriggerEnter(other);
        else if (kind == Kind::Stay)
            c.OnTriggerStay(other);
        else
            c.OnTriggerExit(other);
    };
    // Bodies seen in this step are current; an exit looks them up, as they may have changed since.
    bool known = e.kind != Kind::Exit;
    Rigidbody* bodyA = p.bodyA;
    Rigidbody* bodyB = p.bodyB;
    // Most pairs that last are heard by nobody (a collector inside the limbs it rides with): when no
    // side listens, there is nothing to walk and nothing can change before the next event.
    if (known && !SideHears(*a, bodyA, bit) && !SideHears(*b, bodyB, bit)) {
        if (e.kind == Kind::Stay) {
            p.quietGeneration = listeners;
            p.quietA = bodyA;
            p.quietB = bodyB;
        }
        return;
    }
    Notify(*a, bodyA, known, *b, hook, bit, call);
    Notify(*b, bodyB, known, *a, hook, bit, call);
}

} // namespace engine
