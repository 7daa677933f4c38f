/*
 * Works out columns, rows and cell size from the holder's size and hands them to the base grid.
 * Compute is plain arithmetic on its arguments; CalculateLayoutInputHorizontal feeds it the
 * current rectangle and child count, then stores the result as cell size and constraint.
 */
#include "core/AutoGridLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/RectTransform.h"

void AutoGridLayout::Compute(bool isColumn, int column, int row, int childCount, Vector2 rectSize, const Padding& padding,
    Vector2 spacing, int& columns, int& rows, Vector2& cellSize)
{
    const int count = std::max(childCount, 0);
    if (isColumn) {
        columns = column < 2 ? 1 : column;
        // Rounded up so that a partly filled last row gets its space: 12 children in 5 columns
        // need 3 rows. No children still gives 1 row, which keeps the divisor below above zero.
        rows = std::max(1, static_cast<int>(std::ceil(float(count) / float(columns))));
    } else {
        rows = row < 2 ? 1 : row;
        columns = std::max(1, static_cast<int>(std::ceil(float(count) / float(rows))));
    }
    // Gaps and padding come off first: width 540, 5 columns, spacing 10 and no padding give (540 -
    // 40) / 5 = 100.
    cellSize.x = (rectSize.x - float(columns - 1) * spacing.x - (padding.left + padding.right)) / float(columns);
    cellSize.y = (rectSize.y - float(rows - 1) * spacing.y - (padding.top + padding.bottom)) / float(rows);
}

void AutoGridLayout::CalculateLayoutInputHorizontal()
{
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    const Rect area = rect->Resolve();
    int columns = 1;
    int rows = 1;
    Vector2 cell;
    Compute(m_IsColumn, m_Column, m_Row, CountLayoutChildren(), area.Size(), GetPadding(), GetSpacing(), columns, rows, cell);
    SetCellSize(cell);
    if (m_IsColumn) {
        SetConstraint(Constraint::FixedColumnCount, columns);
    } else {
        SetConstraint(Constraint::FixedRowCount, rows);
    }
}
