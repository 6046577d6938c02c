/*
 * Applies one force to the Rigidbody on its own object, reached from OnStart at once, through
 * Invoke after a delay, or by calling Launch directly.
 */
#include "engine/physics/Launcher.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void Launcher::OnStart() {
    // A delay of 0 pushes inside OnStart itself, 0.5 goes through Invoke, and -1 matches neither
    // branch, so nothing is scheduled.
    if (delay == 0.0f)
        Launch();
    else if (delay > 0.0f)
        Invoke("Launch", delay);
}

void Launcher::Launch() {
    auto* body = GetComponent<Rigidbody>();
    ENGINE_REQUIRE(body, Error, "Launcher on \"{}\" needs a Rigidbody on the same object",
                   sceneObject().name());
    if (detach) {
        transform().SetParent(nullptr);
        body->isKinematic = false;
    }
    if (relative)
        body->AddRelativeForce(force, mode);
    else
        body->AddForce(force, mode);
}

} // namespace engine

ENGINE_REFLECT(engine::Launcher) {
    type.Field("force", &engine::Launcher::force);
    type.Field("mode", &engine::Launcher::mode);
    type.Field("relative", &engine::Launcher::relative);
    type.Field("delay", &engine::Launcher::delay);
    type.Field("detach", &engine::Launcher::detach);
    type.Operation("Launch", &engine::Launcher::Launch);
}
