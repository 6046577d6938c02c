#pragma once

#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "game/prototypes/sandbox/SwipeData.h"

/// Traces ExplosiveShoot's swipe on screen with the line on its own object.
class SwipeDrawer : public engine::Component {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;

    void OnCreate() override;
    void OnDestroy() override;

    void Handle_OnSwipe(SwipeData data);
    void Handle_OnSwipeEnd();
};
