#pragma once

#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;
class SceneObject;

/// A widget under the pointer.
/// Where the pointer stands with the interface between frames (one per interface module).
struct UIPointerState {
    Ref<UIBehaviour> press; // takes down / up / click
    Ref<UIBehaviour> drag;  // takes the drag, if one starts
    bool pressing = false;  // a press that began over the interface is held
    bool eligibleForClick = false;
    bool dragging = false;
    Vector2 pressPosition, lastPosition;
    Ref<SceneObject> hovered;
};

struct UIRaycastResult {
    Graphic* graphic = nullptr;
    SceneObject* object = nullptr;
    Canvas* canvas = nullptr;
};

/// The interface's event system. Each frame (at the frame's start, after the input is applied) it takes
/// the pointer from engine::Input: a press goes to the nearest widget at or above the top-most hit that
/// takes presses (buttons, sliders) and to the nearest that takes drags (sliders, scroll views); moving
/// past the drag threshold starts a drag, which cancels the press's click when a different widget takes
/// it; a release over the pressed widget clicks it. Whether the pointer is over the interface (or holds a
/// press that began there) is handed to Input::SetPointerOverInterface. Works without a GPU.
class UIInput {
public:
    /// Every hit target (graphic with raycastTarget, active, not clipped away, not in a group that lets the
    /// pointer through) under a screen point, top-most first.
    static std::vector<UIRaycastResult> RaycastAll(Vector2 screenPoint);
    /// True when the pointer is over a hit target.
    static bool IsPointerOverGameObject();
    /// True when the top-most hit under the pointer is `object` or one of its children.
    static bool IsHovering(const SceneObject& object);
    /// The widget holding the current press, if any.
    static UIBehaviour* pressed();
    /// Pointer travel in pixels before a press becomes a drag (10 at 160 dpi, more on denser screens).
    static float dragThreshold();

    /// Handles this frame's pointer (the interface system calls it at the frame's start).
    static void Process();
    static void Reset();

private:
    static UIBehaviour* HandlerAbove(SceneObject* object, bool (UIBehaviour::*wants)() const);
};

} // namespace engine
