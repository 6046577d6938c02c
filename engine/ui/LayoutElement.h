#pragma once

#include "engine/ui/UIBehaviour.h"

namespace engine {

/// Overrides the sizes a layout group reads from an object (values below 0 leave them alone), or keeps
/// the object out of its parent's layout altogether.
class LayoutElement final : public UIBehaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    LayoutElement() : UIBehaviour(RoleLayoutElement) {}
    float min(int axis) const { return axis ? minHeight : minWidth; }
    float preferred(int axis) const { return axis ? preferredHeight : preferredWidth; }
    float flexible(int axis) const { return axis ? flexibleHeight : flexibleWidth; }
    void AddLayoutInputs(UILayoutInputs& in) const override;
};

} // namespace engine
