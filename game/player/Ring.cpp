/*
 * Marks a ring as passed when an object tagged "PlayerBall" enters its trigger, swaps in the
 * success material and tells that ball's BallInputMover about the hit. The renderer is looked up
 * at creation; without one, only the colour change is left out.
 */
#include "game/player/Ring.h"

#include "engine/core/Trace.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "game/player/BallInputMover.h"

#include <nlohmann/json.hpp>

namespace Vantoro {

void Ring::OnCreate() {
    _meshRenderer = GetComponent<engine::MeshRenderer>();
}

void Ring::OnTriggerEnter(engine::Collider& other) {
    if (!other.sceneObject().CompareTag("PlayerBall")) return;
    engine::Trace::Emit("ring", {{"z", transform().position().z}});
    _passed = true;
    if (_meshRenderer) _meshRenderer->material() = successMaterial;
    if (auto* mover = other.sceneObject().GetComponent<BallInputMover>()) mover->HitARing();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::Ring) {
    type.Field("successMaterial", &Vantoro::Ring::successMaterial);
}
