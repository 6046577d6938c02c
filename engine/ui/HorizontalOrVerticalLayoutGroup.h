#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

/// Children in a row or a column, `spacing` apart. With childControlWidth/Height the group sets the
/// children's sizes from their minimum, preferred and flexible sizes; otherwise they keep their own.
/// childForceExpand hands spare room to every child (as size when controlled, as space otherwise).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool reverseArrangement = false;

    void CalculateLayoutInput(int axis, UIRect& self, const std::vector<UIRect*>& children) override;
    void SetLayout(int axis, UIRect& self, const std::vector<UIRect*>& children) override;
    void AddLayoutInputs(UILayoutInputs& in) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

private:
    void ChildSizes(const UIRect& child, int axis, bool controlSize, bool forceExpand, float& min,
                    float& preferred, float& flexible) const;
    bool _vertical;
};

} // namespace engine
