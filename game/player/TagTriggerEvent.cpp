/*
 * Invokes the scene-wired event when an object carrying the target tag enters the trigger. It
 * keeps no state, so a repeated entry fires the event again.
 */
#include "game/player/TagTriggerEvent.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace Vantoro {

void TagTriggerEvent::OnTriggerEnter(engine::Collider& other) {
    if (other.sceneObject().CompareTag(targetTag)) onEvent.Invoke();
}

} // namespace Vantoro

ENGINE_REFLECT(Vantoro::TagTriggerEvent) {
    type.Field("onEvent", &Vantoro::TagTriggerEvent::onEvent);
    type.Field("targetTag", &Vantoro::TagTriggerEvent::targetTag);
}
