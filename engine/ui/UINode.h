#pragma once

#include "engine/ui/LayoutRect.h"

namespace engine {

class SceneObject;
class UIRect;
class Graphic;
class LayoutGroup;
class LayoutElement;
class ContentSizeFitter;
class RectMask;
class CanvasGroup;
class Shadow;

/// One active object of a canvas as the last layout pass found it, in drawing order (parents before
/// children, earlier siblings first). Valid until the next pass; never kept across frames.
struct UINode {
    UIRect* rect = nullptr;
    SceneObject* object = nullptr;
    int parent = -1;
    int end = 0; // one past the last node of this node's subtree
    Graphic* graphic = nullptr;
    LayoutGroup* group = nullptr;
    LayoutElement* element = nullptr;
    ContentSizeFitter* fitter = nullptr;
    RectMask* mask = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    Shadow* shadow = nullptr;
    // The object's interface components, enabled or not: [firstBehaviour, firstBehaviour + behaviourCount)
    // of the canvas' list.
    int firstBehaviour = 0;
    int behaviourCount = 0;
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    LayoutRect clip; // canvas units, when clipped
};

} // namespace engine
