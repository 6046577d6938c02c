#pragma once

#include "engine/core/EnumNames.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

ENGINE_ENUM(GridCorner, UpperLeft, UpperRight, LowerLeft, LowerRight);
ENGINE_ENUM(GridAxis, Horizontal, Vertical);
ENGINE_ENUM(GridConstraint, Flexible, FixedColumnCount, FixedRowCount);

/// Children in cells of `cellSize`, `spacing` apart, filled from `startCorner` along `startAxis`. The
/// number of columns (or rows) is fixed by `constraint` and `constraintCount`, or as many as fit.
class GridLayoutGroup final : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis, UIRect& self, const std::vector<UIRect*>& children) override;
    void SetLayout(int axis, UIRect& self, const std::vector<UIRect*>& children) override;
    void AddLayoutInputs(UILayoutInputs& in) const override;
};

} // namespace engine
