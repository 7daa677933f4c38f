#pragma once
#include "platform/runtime/Vector.h"
#include "platform/ui/GridLayoutGroup.h"

// A grid layout whose cells always fill the holder exactly: with m_IsColumn the column count is
// fixed (m_Column) and the rows follow from the number of children; otherwise the rows are fixed
// (m_Row) and the columns follow.
class AutoGridLayout : public GridLayoutGroup {
public:
    bool m_IsColumn { true };
    int m_Column { 5 };
    int m_Row { 7 };

    // The grid for a rectangle size and a child count; values below 2 count as 1.
    static void Compute(bool isColumn, int column, int row, int childCount, Vector2 rectSize, const Padding& padding,
        Vector2 spacing, int& columns, int& rows, Vector2& cellSize);

protected:
    void CalculateLayoutInputHorizontal() override;
};
