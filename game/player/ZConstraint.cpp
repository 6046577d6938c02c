/*
 * Hands this trigger's world z to a "Player" object that enters, through the IConstraint interface
 * one of its components implements.
 */
#include "game/player/ZConstraint.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/player/IConstraint.h"

namespace Vantoro {

void ZConstraint::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("Player")) return;
    for (auto* c : other.sceneObject().GetComponents<engine::Component>()) {
        if (auto* constraint = dynamic_cast<IConstraint*>(c)) {
            // The search ends at the first match, so further IConstraint components on the object
            // are not told.
            constraint->ZConstraint(transform().position().z);
            return;
        }
    }
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::ZConstraint) {}
