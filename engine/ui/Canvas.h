#pragma once

#include "engine/core/EnumNames.h"
#include "engine/ui/UIBehaviour.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UINode.h"

#include <vector>

namespace engine {

ENGINE_ENUM(CanvasScaleMode,
            ConstantPixelSize,  // one canvas unit is `scaleFactor` pixels
            ScaleWithScreenSize // scaled from the reference resolution, matching its width, height or between
);

/// Root of a widget tree drawn over the 3D view. With ScaleWithScreenSize the canvas is as many units
/// as the reference resolution on the matched side: `matchWidthOrHeight` 0 keeps the width, 1 the
/// height, values between blend the two on a log scale, so one layout holds on any phone shape.
/// Canvases draw in `sortOrder` (then scene order); a canvas under another one is part of that one.
class Canvas final : public UIBehaviour {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1;
    int sortOrder = 0;

    Canvas() : UIBehaviour(RoleCanvas) {}

    /// Screen pixels per canvas unit, as of the last layout.
    float scale() const { return _scale; }
    /// Canvas size in canvas units, as of the last layout.
    Vector2 size() const { return _size; }
    Vector2 ScreenToCanvas(Vector2 screen) const { return screen / _scale; }
    /// Pixels per canvas unit for a screen of w x h pixels.
    float ScaleFor(int screenWidth, int screenHeight) const;
    /// False for a canvas inside another canvas.
    bool IsRootCanvas() const;

    /// Lays the tree out now for the current screen: rectangles, layout groups, size fitters.
    void UpdateLayout();
    /// Lays the tree out unless nothing it reads changed since the last pass (which then changed nothing
    /// either); true when it ran.
    bool UpdateLayoutIfChanged();
    /// Active objects in drawing order, as of the last layout.
    const std::vector<UINode>& nodes() const { return _nodes; }
    /// Serial number of the last layout pass (grows by one each pass).
    uint64_t layoutCount() const { return _layoutCount; }
    /// The interface's change count when the last layout began (see UISystem::Invalidate).
    uint64_t layoutEpoch() const { return _layoutEpoch; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    friend class UILayoutPass;
    std::vector<UINode> _nodes;
    float _scale = 1;
    Vector2 _size{1080, 1920};
    uint64_t _layoutCount = 0;
    uint64_t _layoutEpoch = 0;
    // What the last pass read, and whether that pass left it as it found it.
    std::vector<UIBehaviour*> _behaviours; // of every node, enabled or not
    std::vector<UIBehaviour*> _prepare;    // run before each pass (sliders place their parts)
    UILayoutInputs _inputs, _scratch;
    uint64_t _layoutGeneration = 0;
    bool _settled = false;
};

} // namespace engine
