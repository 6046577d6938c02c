/*
 * Records at start a z gap between the main camera and the cloud, then each frame eases the cloud
 * towards that gap and moves it along its own right axis at one unit per second.
 */
#include "game/presentation/Cloud.h"

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Transform.h"

#include <algorithm>

void Cloud::OnStart() {
    _mainCamera = engine::Camera::main();
    // With the camera at z 0 and the cloud at 50 this gives -60, so OnUpdate aims for z 60, 10
    // units beyond the starting place.
    if (auto* camera = _mainCamera.Get())
        zDistanceToKeep = camera->transform().position().z - 10 - transform().position().z;
}

void Cloud::OnUpdate() {
    // Without a camera there is no distance to keep; the drift goes on.
    if (auto* camera = _mainCamera.Get()) {
        _newPos = transform().position();
        _newPos.z = camera->transform().position().z - zDistanceToKeep;
        // The cap holds the blend at 1 for frames longer than 2 seconds.
        const float t = std::min(1.0f, 0.5f * engine::Time::deltaTime());
        transform().SetPosition(engine::Vector3::Lerp(transform().position(), _newPos, t));
    }
    transform().Translate(engine::Vector3::right() * engine::Time::deltaTime(), engine::Space::Self);
}

ENGINE_REFLECT(Cloud) {
    type.Field("zDistanceToKeep", &Cloud::zDistanceToKeep);
}
