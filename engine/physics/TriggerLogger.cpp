/*
 * Turns trigger and collision callbacks into log lines; the trigger callbacks share Write, while
 * collisions format their own line to add the relative speed.
 */
#include "engine/physics/TriggerLogger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/SceneObject.h"

namespace engine {

void TriggerLogger::Write(const char* what, const Collider& other) const {
    // The label is tested on each call, so a change at run time shows in the next line.
    Log::Infof("[{}] {} {}", label.empty() ? sceneObject().name() : label, what, other.sceneObject().name());
}

void TriggerLogger::OnTriggerEnter(Collider& other) {
    Write("enter", other);
}

void TriggerLogger::OnTriggerStay(Collider& other) {
    if (logStay) Write("stay", other);
}

void TriggerLogger::OnTriggerExit(Collider& other) {
    Write("exit", other);
}

void TriggerLogger::OnCollisionEnter(const Collision& collision) {
    // The null check must come before the log call, which dereferences the collider for its name.
    if (!logCollisions || !collision.collider) return;
    Log::Infof("[{}] collision {} {:.2f}", label.empty() ? sceneObject().name() : label,
               collision.collider->sceneObject().name(), collision.relativeVelocity.Magnitude());
}

} // namespace engine

ENGINE_REFLECT(engine::TriggerLogger) {
    type.Field("label", &engine::TriggerLogger::label);
    type.Field("logStay", &engine::TriggerLogger::logStay);
    type.Field("logCollisions", &engine::TriggerLogger::logCollisions);
}
