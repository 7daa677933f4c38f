/*
 * Places the active children of an object in a grid of equal cells. ApplyLayout resolves its own
 * rect, picks columns and rows from the constraint or the free space, works out how many cells are
 * really used so the block can be aligned, and then positions each child by its running index. The
 * counting pass and the placing pass must accept the same children.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace {
// Rounds up, so a partly filled line counts: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
} // namespace

void GridLayoutGroup::SetConstraint(Constraint constraint, int count)
{
    m_constraint = constraint;
    // At least 1, because ApplyLayout divides by this count.
    m_constraintCount = std::max(1, count);
}

int GridLayoutGroup::CountLayoutChildren() const
{
    int n = 0;
    for (const auto& child : GetGameObject().Children()) {
        if (!child->IsDestroyed() && child->IsActiveSelf() && child->GetComponent<RectTransform>()) {
            ++n;
        }
    }
    return n;
}

void GridLayoutGroup::ApplyLayout()
{
    RectTransform* own = GetComponent<RectTransform>();
    if (!own) {
        return;
    }
    CalculateLayoutInputHorizontal();
    const Rect r = own->Resolve();
    const int n = CountLayoutChildren();
    // Also needed by the clamps below, whose upper bound n must not be less than 1.
    if (n == 0) {
        return;
    }
    const float innerW = r.width - m_padding.left - m_padding.right;
    const float innerH = r.height - m_padding.top - m_padding.bottom;

    int columns = 1;
    int rows = 1;
    if (m_constraint == Constraint::FixedColumnCount) {
        columns = m_constraintCount;
        rows = CeilDiv(n, columns);
    } else if (m_constraint == Constraint::FixedRowCount) {
        rows = m_constraintCount;
        columns = CeilDiv(n, rows);
    } else {
        const float stepX = m_cellSize.x + m_spacing.x;
        const float stepY = m_cellSize.y + m_spacing.y;
        // A line of n cells has only n - 1 gaps, so one spacing is added before dividing. Width
        // 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3 columns, where 320 / 110 would
        // give 2. The 0.001 absorbs rounding errors.
        columns = stepX > 0 ? std::max(1, int(std::floor((innerW + m_spacing.x + 0.001f) / stepX))) : 1;
        rows = stepY > 0 ? std::max(1, int(std::floor((innerH + m_spacing.y + 0.001f) / stepY))) : 1;
        // Only the start axis is limited by the space; the other grows to hold all the children
        // and may run past the rect.
        if (m_startAxis == StartAxis::Horizontal) {
            rows = CeilDiv(n, columns);
        } else {
            columns = CeilDiv(n, rows);
        }
    }
    const int perMainAxis = m_startAxis == StartAxis::Horizontal ? columns : rows;
    // Counts the cells in use, not those available: 2 children with room for 4 columns give 2, so
    // alignment centres two cells rather than four.
    const int actualX = m_startAxis == StartAxis::Horizontal ? std::clamp(columns, 1, n) : std::clamp(CeilDiv(n, rows), 1, n);
    const int actualY = m_startAxis == StartAxis::Horizontal ? std::clamp(CeilDiv(n, columns), 1, n) : std::clamp(rows, 1, n);
    const float requiredW = float(actualX) * m_cellSize.x + float(actualX - 1) * m_spacing.x;
    const float requiredH = float(actualY) * m_cellSize.y + float(actualY - 1) * m_spacing.y;
    // From the parent's top-left corner, x right, y down.
    const float startX = m_padding.left + (innerW - requiredW) * HorizontalFraction(m_childAlignment);
    // The fraction is inverted because y runs down here: a fraction of 1 leaves no offset and puts
    // the block at the top.
    const float startY = m_padding.top + (innerH - requiredH) * (1 - VerticalFraction(m_childAlignment));
    const bool fromRight = m_startCorner == Corner::UpperRight || m_startCorner == Corner::LowerRight;
    const bool fromBottom = m_startCorner == Corner::LowerLeft || m_startCorner == Corner::LowerRight;

    int i = 0;
    for (const auto& child : GetGameObject().Children()) {
        if (child->IsDestroyed() || !child->IsActiveSelf()) {
            continue;
        }
        RectTransform* rt = child->GetComponent<RectTransform>();
        if (!rt) {
            continue;
        }
        // With 3 columns and a horizontal start axis, child 4 lands at x = 1, y = 1.
        int x = m_startAxis == StartAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
        int y = m_startAxis == StartAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
        if (fromRight) {
            // Mirrors within the used cells: of 3 columns, column 0 becomes 2, so a short last row
            // fills from the right.
            x = actualX - 1 - x;
        }
        if (fromBottom) {
            y = actualY - 1 - y;
        }
        const float left = startX + (m_cellSize.x + m_spacing.x) * float(x);
        const float top = startY + (m_cellSize.y + m_spacing.y) * float(y);
        const Vector2 pivot = rt->GetPivot();
        // The position given is that of the child's pivot, with y negated to point up. Left 110,
        // top 0, a 100 × 100 cell and a centred pivot give (160, -50).
        rt->SetLayout({ 0, 1 }, { 0, 1 }, m_cellSize,
                      { left + m_cellSize.x * pivot.x, -top - m_cellSize.y * (1 - pivot.y) });
        rt->ResolveIn(r);
        // Advances only for placed children, so skipped ones leave no gap.
        ++i;
    }
}
