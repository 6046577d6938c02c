/*
 * Replaces a rectangle's size on each fitted axis with its minimum or preferred size, and reports
 * both fit modes as layout inputs.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UIRect.h"

namespace engine {

void ContentSizeFitter::SetLayout(int axis, UIRect& self, float parentSize) const {
    FitMode mode = axis ? verticalFit : horizontalFit;
    if (mode == FitMode::Unconstrained) return;
    float size = mode == FitMode::MinSize ? self.minSize(axis) : self.preferredSize(axis);
    // sizeDelta is added to the stretch between the anchors, so that stretch comes off first: size
    // 120 in a parent of 300 with anchors 0 and 1 stores -180, while anchors that meet store 120.
    float span = axis ? self.anchorMax.y - self.anchorMin.y : self.anchorMax.x - self.anchorMin.x;
    (axis ? self.sizeDelta.y : self.sizeDelta.x) = size - parentSize * span;
    self.SetLayoutSize(axis, size);
}

void ContentSizeFitter::AddLayoutInputs(UILayoutInputs& in) const {
    in.AddWord(static_cast<uint32_t>(horizontalFit));
    in.AddWord(static_cast<uint32_t>(verticalFit));
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::FitMode);

ENGINE_REFLECT(engine::ContentSizeFitter) {
    using engine::ContentSizeFitter;
    type.Field("horizontalFit", &ContentSizeFitter::horizontalFit);
    type.Field("verticalFit", &ContentSizeFitter::verticalFit);
}
