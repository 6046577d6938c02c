#include "engine/physics/ContactTracker.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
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
} // namespace

void ContactTracker::Update(std::vector<std::pair<Collider*, Collider*>>& overlaps,
                            std::vector<ObservedContact>& contacts) {
    // Exits of colliders that left since the last step come first, then this step's changes.
    _events.insert(_events.end(), _pendingExits.begin(), _pendingExits.end());
    _pendingExits.clear();

    _scratch.clear();
    for (auto& [x, y] : overlaps) {
        Collider* a = x->GetInstanceID() < y->GetInstanceID() ? x : y;
        Collider* b = a == x ? y : x;
        _scratch.push_back({a->GetInstanceID(), b->GetInstanceID(), Ref<Collider>(a), Ref<Collider>(b)});
    }
    overlaps.clear();
    std::sort(_scratch.begin(), _scratch.end(),
              [](const Pair& p, const Pair& q) { return KeyLess(p.ka, p.kb, q.ka, q.kb); });
    _scratch.erase(std::unique(_scratch.begin(), _scratch.end(),
                               [](const Pair& p, const Pair& q) { return p.ka == q.ka && p.kb == q.kb; }),
                   _scratch.end());

    std::vector<Event> enters, stays;
    size_t i = 0, j = 0;
    while (i < _overlaps.size() || j < _scratch.size()) {
        bool takeOld = j == _scratch.size() ||
                       (i < _overlaps.size() &&
                        KeyLess(_overlaps[i].ka, _overlaps[i].kb, _scratch[j].ka, _scratch[j].kb));
        bool takeNew = i == _overlaps.size() ||
                       (j < _scratch.size() &&
                        KeyLess(_scratch[j].ka, _scratch[j].kb, _overlaps[i].ka, _overlaps[i].kb));
        if (takeOld) {
            // A pair whose collider is being destroyed ends without a word: it counts as absent.
            const Pair& p = _overlaps[i++];
            if (!Gone(p.a) && !Gone(p.b)) _events.push_back({Kind::Exit, p.a, p.b});
        } else if (takeNew) {
            const Pair& p = _scratch[j++];
            enters.push_back({Kind::Enter, p.a, p.b});
        } else {
            const Pair& p = _scratch[j++];
            ++i;
            stays.push_back({Kind::Stay, p.a, p.b});
        }
    }
    _events.insert(_events.end(), enters.begin(), enters.end());
    _events.insert(_events.end(), stays.begin(), stays.end());
    _overlaps.swap(_scratch);

    // Solid contacts: only a new touch is reported.
    for (auto& c : contacts)
        if (c.a->GetInstanceID() > c.b->GetInstanceID()) {
            std::swap(c.a, c.b);
            c.relativeVelocity = -c.relativeVelocity;
            c.impulse = -c.impulse;
            for (auto& p : c.points) {
                p.normal = -p.normal;
                std::swap(p.thisCollider, p.otherCollider);
            }
        }
    std::sort(contacts.begin(), contacts.end(), [](const ObservedContact& p, const ObservedContact& q) {
        return KeyLess(p.a->GetInstanceID(), p.b->GetInstanceID(), q.a->GetInstanceID(),
                       q.b->GetInstanceID());
    });
    std::vector<std::pair<uint64_t, uint64_t>> touching;
    touching.reserve(contacts.size());
    _contacts.clear();
    for (auto& c : contacts) {
        std::pair<uint64_t, uint64_t> key{c.a->GetInstanceID(), c.b->GetInstanceID()};
        if (!touching.empty() && touching.back() == key) continue;
        touching.push_back(key);
        if (std::binary_search(_touching.begin(), _touching.end(), key)) continue;
        _contacts.push_back(std::move(c));
        _events.push_back({Kind::CollisionEnter, Ref<Collider>(_contacts.back().a),
                           Ref<Collider>(_contacts.back().b), static_cast<int>(_contacts.size() - 1)});
    }
    contacts.clear();
    _touching.swap(touching);
}

void ContactTracker::Forget(const Collider& collider, bool silently) {
    uint64_t id = collider.GetInstanceID();
    auto involved = [id](const Pair& p) { return p.ka == id || p.kb == id; };
    if (!silently)
        for (const Pair& p : _overlaps)
            if (involved(p)) _pendingExits.push_back({Kind::Exit, p.a, p.b});
    _overlaps.erase(std::remove_if(_overlaps.begin(), _overlaps.end(), involved), _overlaps.end());
    _touching.erase(std::remove_if(_touching.begin(), _touching.end(),
                                   [id](const auto& k) { return k.first == id || k.second == id; }),
                    _touching.end());
}

void ContactTracker::Dispatch() {
    // Callbacks may add events only through Forget (kept for the next step), so the list is stable.
    for (size_t i = 0; i < _events.size(); ++i)
        Deliver(_events[i]);
    _events.clear();
    _contacts.clear();
}

void ContactTracker::Clear() {
    _overlaps.clear();
    _touching.clear();
    _events.clear();
    _pendingExits.clear();
    _contacts.clear();
    _scratch.clear();
    _receivers.clear();
}

template <class Fn>
void ContactTracker::NotifyObject(SceneObject& o, const Ref<Collider>& other, const char* hook, Fn& call) {
    if (!o.activeInHierarchy() || o.IsDestroying()) return;
    // Snapshot: callbacks may add or remove components.
    size_t base = _receivers.size();
    for (const auto& c : o.components())
        if (c.get() != &o.transform() && c->enabled() && !c->IsDestroying()) _receivers.emplace_back(c.get());
    for (size_t k = base; k < _receivers.size(); ++k) {
        Component* c = _receivers[k].Get();
        if (!c || !c->isActiveAndEnabled() || c->IsDestroying()) continue;
        Collider* arg = other.Get();
        if (!arg) break;
        World::Get().SafeCall(*c, hook, [&] { call(*c, *arg); });
    }
    _receivers.resize(base);
}

template <class Fn>
void ContactTracker::Notify(Collider& self, const Ref<Collider>& other, const char* hook, Fn call) {
    Ref<Collider> keep(&self);
    SceneObject& own = self.sceneObject();
    Rigidbody* body = self.attachedRigidbody();
    Ref<SceneObject> bodyObject(body && &body->sceneObject() != &own ? &body->sceneObject() : nullptr);
    NotifyObject(own, other, hook, call);
    if (bodyObject && keep) NotifyObject(*bodyObject, other, hook, call);
}

void ContactTracker::Deliver(const Event& e) {
    if (!e.a || !e.b) return;
    switch (e.kind) {
    case Kind::Enter:
    case Kind::Stay:
    case Kind::Exit: {
        const char* hook = e.kind == Kind::Enter  ? "OnTriggerEnter"
                           : e.kind == Kind::Stay ? "OnTriggerStay"
                                                  : "OnTriggerExit";
        auto call = [kind = e.kind](Component& c, Collider& other) {
            if (kind == Kind::Enter)
                c.OnTriggerEnter(other);
            else if (kind == Kind::Stay)
                c.OnTriggerStay(other);
            else
                c.OnTriggerExit(other);
        };
        Notify(*e.a, e.b, hook, call);
        if (e.a && e.b) Notify(*e.b, e.a, hook, call);
        break;
    }
    case Kind::CollisionEnter: {
        const ObservedContact& oc = _contacts[static_cast<size_t>(e.contact)];
        auto describe = [](const ObservedContact& c, bool fromA) {
            Collision col;
            Collider* other = fromA ? c.b : c.a;
            col.collider = other;
            col.rigidbody = other->attachedRigidbody();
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
        Notify(*e.a, e.b, "OnCollisionEnter", [&forA](Component& c, Collider&) { c.OnCollisionEnter(forA); });
        if (e.a && e.b)
            Notify(*e.b, e.a, "OnCollisionEnter",
                   [&forB](Component& c, Collider&) { c.OnCollisionEnter(forB); });
        break;
    }
    }
}

} // namespace engine
