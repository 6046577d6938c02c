/*
 * Feeds the held pointer's pixel positions to a UILineRenderer, with no camera conversion. The
 * line lasts only as long as the touch, since release clears it.
 */
#include "game/prototypes/flick/UILineDrawer.h"

#include "engine/input/Input.h"
#include "engine/scene/Reflect.h"

namespace FlickShoot {

using engine::Input;

void UILineDrawer::OnStart() {
    if (!uiLineRenderer) uiLineRenderer = GetComponent<UILineRenderer>();
}

void UILineDrawer::OnUpdate() {
    if (!uiLineRenderer) return;
    const engine::Vector3 m = Input::mousePosition();
    const engine::Vector2 screen{m.x, m.y};
    if (Input::GetMouseButtonDown(0)) {
        _isDragging = true;
        uiLineRenderer->AddPoint(screen);
    }
    // Handled before the drag check below, so the cleared line gets no new point in the release
    // frame.
    if (Input::GetMouseButtonUp(0)) {
        _isDragging = false;
        _mousePos = screen;
        uiLineRenderer->Clear();
    }
    // The press frame passes through here too, so a press away from _lastPos adds its point twice;
    // a resting finger adds no more.
    if (_isDragging && (screen - _lastPos).Magnitude() > 0.00001f) {
        uiLineRenderer->AddPoint(screen);
        _lastPos = screen;
    }
}

} // namespace FlickShoot

ENGINE_REFLECT(FlickShoot::UILineDrawer) {
    type.Field("uiLineRenderer", &FlickShoot::UILineDrawer::uiLineRenderer);
}
