/*
 * Turns trigger events into one ForceShoot call per visit. Enter and exit both resolve the
 * collider to a PlayerMovement, and the count kept for him in _inside lets only his first collider
 * shoot.
 */
#include "game/prototypes/sandbox/ForcedShoot.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/player/PlayerMovement.h"

#include <algorithm>

namespace {
Vantoro::PlayerMovement* MovementOf(engine::Collider& c) {
    if (auto* m = c.sceneObject().GetComponentInParent<Vantoro::PlayerMovement>()) return m;
    if (auto* rb = c.attachedRigidbody()) return rb->GetComponentInParent<Vantoro::PlayerMovement>();
    return nullptr;
}
} // namespace

void ForcedShoot::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    Vantoro::PlayerMovement* movement = MovementOf(other);
    if (!movement) return;
    // An entry whose player is gone would stay in the list for good, so it is dropped before the
    // search.
    std::erase_if(_inside, [](const auto& e) { return !e.first; });
    for (auto& e : _inside)
        if (e.first.Get() == movement) {
            ++e.second; // another of his colliders: still the same entry
            return;
        }
    _inside.emplace_back(movement, 1);
    movement->ForceShoot();
}

void ForcedShoot::OnTriggerExit(engine::Collider& other) {
    Vantoro::PlayerMovement* movement = MovementOf(other);
    for (auto it = _inside.begin(); it != _inside.end(); ++it)
        if (it->first.Get() == movement) {
            // With two colliders inside, the count goes 2, 1, 0; the entry is erased at 0, and his
            // next entry shoots again.
            if (--it->second <= 0) _inside.erase(it);
            return;
        }
}

ENGINE_REFLECT(ForcedShoot) {}
