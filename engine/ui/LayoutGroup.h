#pragma once

#include "engine/ui/RectOffset.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace engine {

/// Base of the layout groups: arranges the children of its object (the active ones that do not ignore
/// layout) inside its rectangle less `padding`, aligned by `childAlignment`. The layout pass calls the
/// two steps per axis, x first: sizes are gathered bottom-up, then set top-down. A group drives its
/// children's anchors, positions and (when it controls them) sizes; their own values are overwritten.
class LayoutGroup : public UIBehaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Works out the group's minimum, preferred and flexible size along `axis` from its children's.
    virtual void CalculateLayoutInput(int axis, UIRect& self, const std::vector<UIRect*>& children) = 0;
    /// Places (and sizes) the children along `axis` in the group's rectangle.
    virtual void SetLayout(int axis, UIRect& self, const std::vector<UIRect*>& children) = 0;

    float totalMinSize(int axis) const { return _totalMin[axis]; }
    float totalPreferredSize(int axis) const { return _totalPreferred[axis]; }
    float totalFlexibleSize(int axis) const { return _totalFlexible[axis]; }

    /// Asks for this group's canvas to be laid out again this frame (after a change of children in code).
    void MarkLayoutForRebuild();
    void AddLayoutInputs(UILayoutInputs& in) const override;

protected:
    LayoutGroup() : UIBehaviour(RoleLayoutGroup) {}
    /// 0, 0.5 or 1: where the children sit along `axis` (y: 0 is the top).
    float AlignmentOnAxis(int axis) const;
    /// Offset from the rectangle's left (x) or top (y) edge at which content of `requiredSpace` starts.
    float StartOffset(int axis, float requiredSpaceWithoutPadding, const UIRect& self) const;
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    /// Anchors the child to the group's left (x) or top (y) edge at `pos`, `size` long.
    static void SetChildAlongAxis(UIRect& child, int axis, float pos, float size);
    /// The same, keeping the child's own size along the axis.
    static void SetChildAlongAxis(UIRect& child, int axis, float pos);

private:
    float _totalMin[2] = {0, 0}, _totalPreferred[2] = {0, 0}, _totalFlexible[2] = {0, 0};
};

} // namespace engine
