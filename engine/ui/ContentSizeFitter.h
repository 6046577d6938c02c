#pragma once

#include "engine/core/EnumNames.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {

ENGINE_ENUM(FitMode, Unconstrained, MinSize, PreferredSize);

/// Sizes its own rectangle to its content's minimum or preferred size (a scroll view's content growing
/// with its list, a label growing with its text).
class ContentSizeFitter final : public UIBehaviour {
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    ContentSizeFitter() : UIBehaviour(RoleSizeFitter) {}
    /// Sets the size along `axis` from the layout values of the pass; `parentSize` is the parent's size
    /// there.
    void SetLayout(int axis, UIRect& self, float parentSize) const;
    void AddLayoutInputs(UILayoutInputs& in) const override;
};

} // namespace engine
