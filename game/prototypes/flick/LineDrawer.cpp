/*
 * Starts a fresh line at each press and extends it while the finger is held. A press replaces the
 * old positions with two equal points, dragging appends one whenever the pointer has moved, and
 * release stops the tracing but leaves the line visible until the next press.
 */
#include "game/prototypes/flick/LineDrawer.h"

#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"

namespace FlickShoot {

using engine::Input;

void LineDrawer::OnStart() {
    if (!lineRenderer) lineRenderer = GetComponent<engine::LineRenderer>();
}

void LineDrawer::OnUpdate() {
    if (!cam || !lineRenderer) return;
    // Only x and y of the result are used; z is written as 0 wherever a point is stored.
    auto pointer = [&] {
        const engine::Vector3 m = Input::mousePosition();
        return cam->ScreenToWorldPoint({m.x, m.y, 0});
    };
    if (Input::GetMouseButtonDown(0)) {
        _isDragging = true;
        const engine::Vector3 p = pointer();
        lineRenderer->SetPositions({{p.x, p.y, 0}, {p.x, p.y, 0}});
    }
    if (Input::GetMouseButtonUp(0)) _isDragging = false;
    if (_isDragging) {
        const engine::Vector3 p = pointer();
        _mousePos = {p.x, p.y};
        // The press leaves _lastPos alone, so the first dragged frame always adds a point.
        if ((_mousePos - _lastPos).Magnitude() > 0.00001f) {
            lineRenderer->positions.push_back({p.x, p.y, 0});
            // Updated only when a point is added, so tiny movements add up until they pass the
            // threshold.
            _lastPos = _mousePos;
        }
    }
}

} // namespace FlickShoot

ENGINE_REFLECT(FlickShoot::LineDrawer) {
    type.Field("cam", &FlickShoot::LineDrawer::cam);
    type.Field("lineRenderer", &FlickShoot::LineDrawer::lineRenderer);
}
