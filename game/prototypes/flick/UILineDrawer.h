#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"
#include "game/prototypes/flick/UILineRenderer.h"

namespace FlickShoot {

/// Traces the finger in the interface through a UILineRenderer; the line clears on the release.
class UILineDrawer : public engine::Component {
public:
    /// Taken from the own object at start when not set.
    engine::Ref<UILineRenderer> uiLineRenderer;

    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Vector2 _lastPos, _mousePos;
    bool _isDragging = false;
};

} // namespace FlickShoot
