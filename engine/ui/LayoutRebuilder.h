#pragma once

namespace engine {

class UIRect;
class Canvas;

/// Requests for layout outside the regular passes (each canvas is laid out at the start of every frame
/// and before drawing).
class LayoutRebuilder {
public:
    /// The rectangle's canvas is laid out again at the end of this frame's updates, so what code changed
    /// (children added, texts set) is placed before drawing and before the next frame's hit tests.
    static void MarkLayoutForRebuild(UIRect& rect);
    /// Lays the rectangle's canvas out now; its rectangles are current when this returns.
    static void ForceRebuildLayoutImmediate(UIRect& rect);
    /// The root canvas above (or on) the rectangle's object; null when there is none.
    static Canvas* RootCanvasOf(const UIRect& rect);
};

} // namespace engine
