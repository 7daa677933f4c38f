/*
 * Checks where a grid layout puts its children, comparing cell positions with values worked out by
 * hand in the holder's local space, where y grows upwards. One test lets a normal frame run the
 * layout, the other calls ApplyLayout directly.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

class GridLayoutGroupTest : public UiFixture { };

TEST_F(GridLayoutGroupTest, PlacesChildrenRowByRowInsideThePadding)
{
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
    GameObject* holder = UiFactory::CreateRect("Grid", canvas->GetTransform());
    holder->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 340, 400 });
    auto* grid = holder->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({ 100, 80 });
    grid->SetSpacing({ 10, 20 });
    grid->SetPadding({ 10, 10, 5, 5 });
    // Three columns fill the holder exactly: 3 * 100 for cells, 2 * 10 for gaps and 2 * 10 for
    // padding make 340.
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount, 3);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(UiFactory::CreateRect("Cell" + std::to_string(i), holder->GetTransform())->GetComponent<RectTransform>());
    }
    GameObject* hidden = UiFactory::CreateRect("Hidden", holder->GetTransform());
    // An inactive child takes no cell, which is why the count below is 5 and not 6.
    hidden->SetActive(false);
    Frames(1);

    // Holder local rect: x -170..170, y -200..200; cells start at the top-left inside the padding.
    struct Expect {
        float left, top;
    };
    // Cell 4 is in column 1 of row 1: left is -170 + 10 + 110 = -50 and top is 200 - 5 - 100 = 95.
    const Expect expected[] = { { -160, 195 }, { -50, 195 }, { 60, 195 }, { -160, 95 }, { -50, 95 } };
    for (int i = 0; i < 5; ++i) {
        const Rect r = cells[size_t(i)]->GetRect();
        // GetRect is relative to the pivot, so adding the local position gives edges in the
        // holder's space.
        const Vector2 pos = cells[size_t(i)]->GetTransform().localPosition.XY();
        EXPECT_FLOAT_EQ(r.width, 100) << i;
        EXPECT_FLOAT_EQ(pos.x + r.XMin(), expected[i].left) << i;
        EXPECT_FLOAT_EQ(pos.y + r.YMax(), expected[i].top) << i;
    }
    EXPECT_EQ(grid->CountLayoutChildren(), 5);
}

TEST_F(GridLayoutGroupTest, CentredFlexibleGridFromTheLowerRight)
{
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
    GameObject* holder = UiFactory::CreateRect("Grid", canvas->GetTransform());
    holder->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 300, 300 });
    auto* grid = holder->AddComponent<GridLayoutGroup>();
    grid->SetCellSize({ 100, 100 });
    grid->SetChildAlignment(Alignment::MiddleCenter);
    grid->SetStartCorner(GridLayoutGroup::Corner::LowerRight);
    RectTransform* first = UiFactory::CreateRect("A", holder->GetTransform())->GetComponent<RectTransform>();
    RectTransform* second = UiFactory::CreateRect("B", holder->GetTransform())->GetComponent<RectTransform>();
    grid->ApplyLayout();
    // Two cells fill one row of a flexible three-column grid; the row is centred, A on the right.
    EXPECT_FLOAT_EQ(first->GetTransform().localPosition.x, 50);
    // The row is 200 wide and spans -100 to 100, so the cell centres are at 50 and -50.
    EXPECT_FLOAT_EQ(second->GetTransform().localPosition.x, -50);
    EXPECT_FLOAT_EQ(first->GetTransform().localPosition.y, 0);
}
