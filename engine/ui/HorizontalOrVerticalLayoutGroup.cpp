/*
 * Measures and places children in a line, one axis at a time (0 is horizontal, 1 vertical), for
 * rows and columns alike. CalculateLayoutInput combines the children's sizes and stores totals for
 * its axis; SetLayout reads those totals back, so it has to run afterwards for the same axis. Both
 * take child sizes from ChildSizes, which keeps measuring and placing in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UIRect.h"

#include <algorithm>

namespace engine {

// An uncontrolled child reports its sizeDelta as both minimum and preferred, so it cannot be
// squeezed. Preferred is raised to at least min, which the interpolation in SetLayout counts on.
// Force expand lifts flexible to 1 but keeps a larger weight.
void HorizontalOrVerticalLayoutGroup::ChildSizes(const UIRect& child, int axis, bool controlSize,
                                                 bool forceExpand, float& min, float& preferred,
                                                 float& flexible) const {
    if (!controlSize) {
        min = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
        preferred = min;
        flexible = 0;
    } else {
        min = child.minSize(axis);
        preferred = std::max(min, child.preferredSize(axis));
        flexible = child.flexibleSize(axis);
    }
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis, UIRect&,
                                                           const std::vector<UIRect*>& children) {
    float combinedPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0;
    // True when this axis runs across the line: a column measured in width, or a row measured in
    // height. There the largest child decides; along the line the sizes add up.
    bool alongOtherAxis = _vertical ^ (axis == 1);
    for (const UIRect* child : children) {
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing;
            totalPreferred += preferred + spacing;
            totalFlexible += flexible;
        }
    }
    // The loop adds one gap per child, one too many. Three children of 50 with spacing 10 and
    // padding 20 give 20 + 180 - 10 = 190. With no children nothing was added, so the total stays
    // at the padding.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= spacing;
        totalPreferred -= spacing;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis, UIRect& self,
                                                const std::vector<UIRect*>& children) {
    float size = self.layoutSize(axis);
    bool controlSize = axis == 0 ? childControlWidth : childControlHeight;
    bool forceExpand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float alignment = AlignmentOnAxis(axis);
    bool alongOtherAxis = _vertical ^ (axis == 1);
    float innerPadding = axis == 0 ? padding.horizontal() : padding.vertical();
    const size_t n = children.size();
    // Reversing changes only the order of visiting; positions still grow from the left or top.
    auto childAt = [&](size_t i) -> UIRect& { return *children[reverseArrangement ? n - 1 - i : i]; };

    if (alongOtherAxis) {
        float innerSize = size - innerPadding;
        for (size_t i = 0; i < n; ++i) {
            UIRect& child = childAt(i);
            float min = 0, preferred = 0, flexible = 0;
            ChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            // A flexible child fills the inner size, others stop at preferred: with 200 inside,
            // min 50 and preferred 80, the result is 200 or 80. The inner std::max keeps the upper
            // bound from falling below min, which std::clamp requires.
            float required = std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            float start = StartOffset(axis, required, self);
            if (controlSize) {
                SetChildAlongAxis(child, axis, start, required);
            } else {
                float own = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
                // The child keeps its size and is aligned within the space: 60 in 200 at alignment
                // 0.5 moves by 70.
                SetChildAlongAxis(child, axis, start + (required - own) * alignment);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    // Room beyond the preferred total either shifts the whole line by the alignment or, if
    // something is flexible, is shared by weight: 90 spare over weights 1 and 2 gives 30 and 60.
    // StartOffset adds the padding itself, hence the subtraction.
    float surplus = size - totalPreferredSize(axis);
    if (surplus > 0) {
        if (totalFlexibleSize(axis) == 0)
            pos = StartOffset(axis, totalPreferredSize(axis) - innerPadding, self);
        else
            itemFlexibleMultiplier = surplus / totalFlexibleSize(axis);
    }
    // Between the minimum and preferred totals all children grow by the same fraction: totals 100
    // and 200 in a size of 150 give 0.5. Below the minimum it stays 0 and the line overflows. The
    // test avoids dividing by zero.
    float minMaxLerp = 0;
    if (totalMinSize(axis) != totalPreferredSize(axis))
        minMaxLerp =
            Mathf::Clamp01((size - totalMinSize(axis)) / (totalPreferredSize(axis) - totalMinSize(axis)));
    for (size_t i = 0; i < n; ++i) {
        UIRect& child = childAt(i);
        float min = 0, preferred = 0, flexible = 0;
        ChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        float childSize =
            Mathf::LerpUnclamped(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
            SetChildAlongAxis(child, axis, pos + (childSize - own) * alignment);
        }
        pos += childSize + spacing;
    }
}

void HorizontalOrVerticalLayoutGroup::AddLayoutInputs(UILayoutInputs& in) const {
    LayoutGroup::AddLayoutInputs(in);
    in.AddFloat(spacing);
    // Each flag has its own bit, so swapping two flags still changes the word.
    in.AddWord(uint32_t{childForceExpandWidth} | uint32_t{childForceExpandHeight} << 1 |
               uint32_t{childControlWidth} << 2 | uint32_t{childControlHeight} << 3 |
               uint32_t{reverseArrangement} << 4);
}

} // namespace engine

ENGINE_REFLECT(engine::HorizontalOrVerticalLayoutGroup) {
    using engine::HorizontalOrVerticalLayoutGroup;
    // The direction is not registered; it comes from the constructor.
    type.Base<engine::LayoutGroup>();
    type.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
    type.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
    type.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
    type.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
    type.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
    type.Field("reverseArrangement", &HorizontalOrVerticalLayoutGroup::reverseArrangement);
}
