/*
 * Holds what layout groups share: alignment arithmetic, per-axis totals and the placing of a
 * child. Derived groups store totals with SetLayoutInputForAxis, then find a start with
 * StartOffset and place children with SetChildAlongAxis.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UIRect.h"

namespace engine {

void LayoutGroup::MarkLayoutForRebuild() {
    if (auto* r = GetComponent<UIRect>()) LayoutRebuilder::MarkLayoutForRebuild(*r);
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    // Relies on the alignments being numbered row by row, three to a row: 5 is column 2, row 1,
    // giving 1.0 across and 0.5 down.
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding, const UIRect& self) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    // A size of 200 with padding 10 and 10 and content of 80 leaves 100, so centred content starts
    // at 60. Content that is too large makes this negative and may start before the padding.
    float surplus = self.layoutSize(axis) - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMin[axis] = totalMin;
    _totalPreferred[axis] = totalPreferred;
    _totalFlexible[axis] = totalFlexible;
}

void LayoutGroup::SetChildAlongAxis(UIRect& child, int axis, float pos, float size) {
    child.SetInsetAndSizeFromParentEdge(axis == 0 ? RectEdge::Left : RectEdge::Top, pos, size);
    child.SetLayoutSize(axis, size);
}

// Moves the child while handing back its own sizeDelta as the size.
void LayoutGroup::SetChildAlongAxis(UIRect& child, int axis, float pos) {
    SetChildAlongAxis(child, axis, pos, axis == 0 ? child.sizeDelta.x : child.sizeDelta.y);
}

void LayoutGroup::AddLayoutInputs(UILayoutInputs& in) const {
    // Sides are added separately, since swapping left and right keeps the sum but moves the
    // children.
    in.AddFloat(padding.left);
    in.AddFloat(padding.right);
    in.AddFloat(padding.top);
    in.AddFloat(padding.bottom);
    in.AddWord(static_cast<uint32_t>(childAlignment));
}

} // namespace engine

ENGINE_REFLECT(engine::RectOffset) {
    using engine::RectOffset;
    type.Field("left", &RectOffset::left);
    type.Field("right", &RectOffset::right);
    type.Field("top", &RectOffset::top);
    type.Field("bottom", &RectOffset::bottom);
}

ENGINE_REFLECT(engine::LayoutGroup) {
    using engine::LayoutGroup;
    type.Field("padding", &LayoutGroup::padding);
    type.Field("childAlignment", &LayoutGroup::childAlignment);
    type.Operation("MarkLayoutForRebuild", &LayoutGroup::MarkLayoutForRebuild);
}
