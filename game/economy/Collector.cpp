/*
 * Turns a trigger contact into a pick-up: the entering object's tag is matched against the list,
 * its first live ICollectable is looked up, and OnCollect passes control to that component's own
 * OnCollected.
 */
#include "game/economy/Collector.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Vantoro {

namespace {
ICollectable* CollectableOf(const engine::SceneObject& object) {
    // An object that carries a matching tag but no live collectable yields null, and the contact
    // is ignored.
    for (engine::Component* c : object.GetComponents<engine::Component>())
        if (auto* collectable = dynamic_cast<ICollectable*>(c); collectable && !c->IsDestroying())
            return collectable;
    return nullptr;
}
} // namespace

void Collector::OnCollect(ICollectable& collectee) {
    collectee.OnCollected();
}

void Collector::OnTriggerEnter(engine::Collider& other) {
    engine::SceneObject& object = other.sceneObject();
    for (const std::string& tag : collectibleTags) {
        // The loop goes on after a match, so each further matching tag repeats the lookup.
        if (!object.CompareTag(tag)) continue;
        if (ICollectable* collectable = CollectableOf(object)) OnCollect(*collectable);
    }
}

void Collectible::OnCollected() {
    engine::Destroy(&sceneObject());
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::Collector) {
    type.Field("collectibleTags", &Vantoro::Collector::collectibleTags);
}

ENGINE_REFLECT(Vantoro::Collectible) {}
