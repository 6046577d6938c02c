#pragma once

#include "engine/core/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

/// A cloud over the stadium: drifts sideways and keeps its distance ahead of the camera.
class Cloud : public engine::Component {
public:
    float zDistanceToKeep = 0;

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Camera> _mainCamera;
    engine::Vector3 _newPos;
};
