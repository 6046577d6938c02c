#pragma once

#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"

namespace FlickShoot {

/// Traces the finger as a world-space line in the plane z = 0, through `cam`'s screen-to-world conversion.
class LineDrawer : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;
    /// Taken from the own object at start when not set.
    engine::Ref<engine::LineRenderer> lineRenderer;

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Vector2 _lastPos, _mousePos;
    bool _isDragging = false;
};

} // namespace FlickShoot
