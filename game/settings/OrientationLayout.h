#pragma once

#include "engine/core/Vector2.h"
#include "engine/scene/Component.h"

namespace Vantoro {

/// A second placement of an interface rectangle for a screen wider than tall. The rectangle's own
/// anchors are the upright phone's; a phone turned sideways has room beside the footballer, not above
/// and below him, so a few menu parts move there. Anchors keep each placement right at any ratio on
/// its side of square; the switch happens as the parent's rectangle turns.
class OrientationLayout : public engine::Component {
public:
    engine::Vector2 landscapeAnchorMin{0.5f, 0.5f};
    engine::Vector2 landscapeAnchorMax{0.5f, 0.5f};
    engine::Vector2 landscapePivot{0.5f, 0.5f};
    engine::Vector2 landscapeAnchoredPosition;
    engine::Vector2 landscapeSizeDelta{100, 100};
    /// Uniform scale of the rectangle (and its children) in landscape.
    float landscapeScale = 1;

    /// Whether the landscape placement is in use now.
    bool IsLandscape() const { return _landscape; }

    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Placement {
        engine::Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        float scale = 1;
    };
    void Apply(const Placement& p);
    Placement _portrait;
    bool _landscape = false;
    bool _captured = false;
};

} // namespace Vantoro
