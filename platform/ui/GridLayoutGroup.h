#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector.h"
#include "platform/ui/Alignment.h"

// Places the active children of its object in a grid of equal cells, in child order. The UI
// runtime applies it in every layout pass before the children are laid out; ApplyLayout() does it
// now for code that reads cell positions before the first frame is drawn.
class GridLayoutGroup : public Component {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class StartAxis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    struct Padding {
        float left { 0 };
        float right { 0 };
        float top { 0 };
        float bottom { 0 };
    };

    Vector2 GetCellSize() const { return m_cellSize; }
    void SetCellSize(Vector2 size) { m_cellSize = size; }
    Vector2 GetSpacing() const { return m_spacing; }
    void SetSpacing(Vector2 spacing) { m_spacing = spacing; }
    const Padding& GetPadding() const { return m_padding; }
    void SetPadding(const Padding& padding) { m_padding = padding; }
    Corner GetStartCorner() const { return m_startCorner; }
    void SetStartCorner(Corner corner) { m_startCorner = corner; }
    StartAxis GetStartAxis() const { return m_startAxis; }
    void SetStartAxis(StartAxis axis) { m_startAxis = axis; }
    Alignment GetChildAlignment() const { return m_childAlignment; }
    void SetChildAlignment(Alignment alignment) { m_childAlignment = alignment; }
    Constraint GetConstraint() const { return m_constraint; }
    void SetConstraint(Constraint constraint, int count = 2);
    int GetConstraintCount() const { return m_constraintCount; }

    void ApplyLayout();
    // The number of children the grid places (active ones with a RectTransform).
    int CountLayoutChildren() const;

protected:
    // Called at the start of every layout, before cells are placed; a derived grid can compute
    // its cell size here (one that always fills its holder).
    virtual void CalculateLayoutInputHorizontal() { }

private:
    Vector2 m_cellSize { 100, 100 };
    Vector2 m_spacing { 0, 0 };
    Padding m_padding { };
    Corner m_startCorner { Corner::UpperLeft };
    StartAxis m_startAxis { StartAxis::Horizontal };
    Alignment m_childAlignment { Alignment::UpperLeft };
    Constraint m_constraint { Constraint::Flexible };
    int m_constraintCount { 2 };
};
