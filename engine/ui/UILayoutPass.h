#pragma once

#include <vector>

namespace engine {

class Canvas;
class SceneObject;
class UIBehaviour;
class UIRect;
class UILayoutInputs;
struct UINode;

/// The layout pass of one canvas: gathers its active objects in drawing order, then per axis (x, then y)
/// collects minimum / preferred / flexible sizes bottom-up and sets sizes top-down (size fitters, layout
/// groups), and finally places every rectangle in canvas units with its clip, alpha and pointer flags.
class UILayoutPass {
public:
    static void Run(Canvas& canvas);
    /// False when a pass now would find what the last one left: the same objects and components, the
    /// same screen and every field it reads unchanged. Runs the sliders' preparation first, as a pass does.
    static bool NeedsRun(Canvas& canvas);

private:
    static void Gather(Canvas& canvas);
    static void Visit(SceneObject& object, int parent, Canvas& canvas);
    static void ReadInputs(const Canvas& canvas, UILayoutInputs& out);
    static void LayoutChildren(const std::vector<UINode>& nodes, int index, std::vector<UIRect*>& out);
    static void CalculateInput(std::vector<UINode>& nodes, int axis);
    static void SetSizes(Canvas& canvas, std::vector<UINode>& nodes, int axis);
    static void Place(Canvas& canvas, std::vector<UINode>& nodes);
};

} // namespace engine
