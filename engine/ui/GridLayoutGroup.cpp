/*
 * Arranges children in a grid of equal cells. CalculateLayoutInput reports the size the grid needs
 * and SetLayout places the children, each called once per axis. The horizontal axis has to come
 * first, because the number of rows can depend on the width it settles. In SetLayout the
 * horizontal call only sizes the children; the vertical call works out the grid and positions them
 * on both axes.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/scene/Reflect.h"
#include "engine/ui/UILayoutInputs.h"
#include "engine/ui/UIRect.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

void GridLayoutGroup::CalculateLayoutInput(int axis, UIRect& self, const std::vector<UIRect*>& children) {
    const int count = static_cast<int>(children.size());
    const int fixed = std::max(1, constraintCount);
    if (axis == 0) {
        int minColumns = 1, preferredColumns = 1;
        if (constraint == GridConstraint::FixedColumnCount) {
            minColumns = preferredColumns = fixed;
        } else if (constraint == GridConstraint::FixedRowCount) {
            // Rounds up to whole columns: 7 children in 3 rows need 3. Taking off 0.001 keeps a
            // float error on an exact quotient, such as 6 / 3, from adding a column.
            minColumns = preferredColumns =
                static_cast<int>(std::ceil(count / static_cast<float>(fixed) - 0.001f));
        } else {
            minColumns = 1;
            // Aims for a grid with about as many columns as rows: 10 children prefer 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        }
        // Every column brings a gap and the last one is taken back: padding 20, cells of 100,
        // spacing 10 and 3 columns give 20 + 330 - 10 = 340.
        SetLayoutInputForAxis(padding.horizontal() + (cellSize.x + spacing.x) * minColumns - spacing.x,
                              padding.horizontal() + (cellSize.x + spacing.x) * preferredColumns - spacing.x,
                              -1, 0);
        return;
    }
    int minRows = 0;
    if (constraint == GridConstraint::FixedColumnCount) {
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(fixed) - 0.001f));
    } else if (constraint == GridConstraint::FixedRowCount) {
        minRows = fixed;
    } else {
        // Reads the width already laid out. One spacing is added back since n cells have n - 1
        // gaps: with width 340, padding 20, cells of 100 and spacing 10, 330 / 110 gives 3
        // columns. The 0.001 keeps an exact fit from rounding down to 2.
        float width = self.layoutSize(0);
        int cellCountX =
            std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                    (cellSize.x + spacing.x))));
        minRows = static_cast<int>(std::ceil(count / static_cast<float>(cellCountX)));
    }
    float minSpace = padding.vertical() + (cellSize.y + spacing.y) * minRows - spacing.y;
    SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayout(int axis, UIRect& self, const std::vector<UIRect*>& children) {
    if (axis == 0) { // sizes first, so the cells' contents wrap at the right width
        for (UIRect* child : children) {
            // Anchors that meet in one point have no stretch between them, so sizeDelta is the
            // cell's whole size.
            child->anchorMin = child->anchorMax = {0, 1};
            child->sizeDelta = cellSize;
            child->SetLayoutSize(0, cellSize.x);
        }
        return;
    }
    const int count = static_cast<int>(children.size());
    // Must come before the clamps below, whose upper bound would be 0 and so under their lower
    // bound of 1.
    if (count == 0) return;
    float width = self.layoutSize(0), height = self.layoutSize(1);
    int cellCountX = 1, cellCountY = 1;
    if (constraint == GridConstraint::FixedColumnCount) {
        cellCountX = std::max(1, constraintCount);
        // Integer division rounded up: 7 children in 3 columns make 2 full rows and one more.
        if (count > cellCountX) cellCountY = count / cellCountX + (count % cellCountX > 0 ? 1 : 0);
    } else if (constraint == GridConstraint::FixedRowCount) {
        cellCountY = std::max(1, constraintCount);
        if (count > cellCountY) cellCountX = count / cellCountY + (count % cellCountY > 0 ? 1 : 0);
    } else {
        // Cells that take up no room set no limit; the clamps below bring INT_MAX down to what the
        // children need.
        cellCountX =
            cellSize.x + spacing.x <= 0
                ? INT_MAX
                : std::max(1,
                           static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                       (cellSize.x + spacing.x))));
        cellCountY =
            cellSize.y + spacing.y <= 0
                ? INT_MAX
                : std::max(1, static_cast<int>(std::floor((height - padding.vertical() + spacing.y + 0.001f) /
                                                          (cellSize.y + spacing.y))));
    }
    // The enum's order matters: the remainder picks the side and the quotient picks top or bottom,
    // so value 3 mirrors both axes.
    int cornerX = static_cast<int>(startCorner) % 2;
    int cornerY = static_cast<int>(startCorner) / 2;
    int cellsPerMainAxis = 0, actualX = 0, actualY = 0;
    if (startAxis == GridAxis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Counts only the columns and rows in use, so that alignment works on the real block: 2
        // children with room for 5 columns make a block 2 wide.
        actualX = std::clamp(cellCountX, 1, count);
        actualY = std::clamp(cellCountY, 1,
                             static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, count);
        actualX = std::clamp(cellCountX, 1,
                             static_cast<int>(std::ceil(count / static_cast<float>(cellsPerMainAxis))));
    }
    Vector2 required{actualX * cellSize.x + (actualX - 1) * spacing.x,
                     actualY * cellSize.y + (actualY - 1) * spacing.y};
    Vector2 start{StartOffset(0, required.x, self), StartOffset(1, required.y, self)};
    for (int i = 0; i < count; ++i) {
        int posX = 0, posY = 0;
        if (startAxis == GridAxis::Horizontal) {
            // With 3 cells per main axis, child 5 goes to column 2, row 1 here, and to column 1,
            // row 2 when filling vertically.
            posX = i % cellsPerMainAxis;
            posY = i / cellsPerMainAxis;
        } else {
            posX = i / cellsPerMainAxis;
            posY = i % cellsPerMainAxis;
        }
        // Mirrors within the used columns: with 3 in use, column 0 becomes 2. Rows work the same
        // way.
        if (cornerX == 1) posX = actualX - 1 - posX;
        if (cornerY == 1) posY = actualY - 1 - posY;
        UIRect& child = *children[static_cast<size_t>(i)];
        SetChildAlongAxis(child, 0, start.x + (cellSize.x + spacing.x) * posX, cellSize.x);
        SetChildAlongAxis(child, 1, start.y + (cellSize.y + spacing.y) * posY, cellSize.y);
    }
}

// A field that affects the layout has to be added here, or a change to it alone would not be
// noticed as a reason to lay out again.
void GridLayoutGroup::AddLayoutInputs(UILayoutInputs& in) const {
    LayoutGroup::AddLayoutInputs(in);
    in.AddVector(cellSize);
    in.AddVector(spacing);
    in.AddWord(static_cast<uint32_t>(startCorner));
    in.AddWord(static_cast<uint32_t>(startAxis));
    in.AddWord(static_cast<uint32_t>(constraint));
    in.AddWord(static_cast<uint32_t>(constraintCount));
}

} // namespace engine

ENGINE_REFLECT_ENUM(engine::GridCorner);

ENGINE_REFLECT_ENUM(engine::GridAxis);

ENGINE_REFLECT_ENUM(engine::GridConstraint);

ENGINE_REFLECT(engine::GridLayoutGroup) {
    using engine::GridLayoutGroup;
    type.Base<engine::LayoutGroup>();
    type.Field("cellSize", &GridLayoutGroup::cellSize);
    type.Field("spacing", &GridLayoutGroup::spacing);
    type.Field("startCorner", &GridLayoutGroup::startCorner);
    type.Field("startAxis", &GridLayoutGroup::startAxis);
    type.Field("constraint", &GridLayoutGroup::constraint);
    type.Field("constraintCount", &GridLayoutGroup::constraintCount);
}
