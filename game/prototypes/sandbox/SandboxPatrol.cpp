/*
 * Moves the object at constant speed towards one of two points and turns it round on arrival.
 */
#include "game/prototypes/sandbox/SandboxPatrol.h"

#include "engine/core/Time.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

void SandboxPatrol::OnUpdate() {
    const engine::Vector3 target = _towardB ? pointB : pointA;
    const engine::Vector3 next =
        engine::Vector3::MoveTowards(transform().position(), target, speed * engine::Time::deltaTime());
    transform().SetPosition(next);
    // Compares squared distance, so 1e-6 means within 0.001 units; MoveTowards stops at the target
    // instead of overshooting.
    if ((next - target).SqrMagnitude() < 1e-6f) _towardB = !_towardB;
}

ENGINE_REFLECT(SandboxPatrol) {
    type.Field("pointA", &SandboxPatrol::pointA);
    type.Field("pointB", &SandboxPatrol::pointB);
    type.Field("speed", &SandboxPatrol::speed);
}
