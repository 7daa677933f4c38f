/*
 * Checks how anchors, pivot, size delta and anchored position combine into a rectangle, and that
 * the result stays right when the parent is resized or the Transform is moved directly. Most
 * expectations are read straight after a setter, with no frame in between, because rects are
 * worked out when asked for. Only the direct Transform move is given a frame first.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

namespace {
::testing::AssertionResult NearRect(const Rect& a, const Rect& b, float eps = 0.01f)
{
    if (std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps && std::fabs(a.width - b.width) < eps
        && std::fabs(a.height - b.height) < eps) {
        return ::testing::AssertionSuccess();
    }
    // Prints both rectangles, since a bare false from the comparison would not show which side is
    // off.
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.width << ", " << a.height << ") vs ("
                                         << b.x << ", " << b.y << ", " << b.width << ", " << b.height << ")";
}
} // namespace

class RectTransformTest : public UiFixture { };

TEST_F(RectTransformTest, AnchorsPivotAndSizeGiveTheWorldRect)
{
    Application::SetScreenSize({ 540, 960 }); // scale factor 0.5
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
    struct Case {
        const char* what;
        Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
        Rect world; // expected bounds in screen pixels
    };
    // The canvas is 1080 x 1920 units, and half of that in pixels. In the stretched case the size
    // is 1080 - 100 by 1920 - 200, or 490 x 860 pixels. In the top-left case the top edge is at
    // 1920 - 20 = 1900 units, or 950 pixels, so the 50-pixel box starts at y 900.
    const Case cases[] = {
        { "centred 200x100", { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 0.5f, 0.5f }, { 200, 100 }, { 0, 0 }, { 220, 455, 100, 50 } },
        { "top-left corner, pivot top-left", { 0, 1 }, { 0, 1 }, { 0, 1 }, { 100, 100 }, { 10, -20 }, { 5, 900, 50, 50 } },
        { "stretched with insets", { 0, 0 }, { 1, 1 }, { 0.5f, 0.5f }, { -100, -200 }, { 0, 0 }, { 25, 50, 490, 860 } },
        { "bottom strip", { 0, 0 }, { 1, 0 }, { 0.5f, 0 }, { 0, 300 }, { 0, 40 }, { 0, 20, 540, 150 } },
    };
    for (const Case& c : cases) {
        GameObject* o = GameObject::Create(c.what, &canvas->GetTransform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.anchored);
        EXPECT_TRUE(NearRect(rt->GetWorldBounds(), c.world)) << c.what;
    }
}

TEST_F(RectTransformTest, ChildFollowsParentResizeOnDemand)
{
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
    GameObject* panel = UiFactory::CreateRect("Panel", canvas->GetTransform());
    auto* panelRect = panel->GetComponent<RectTransform>();
    panelRect->Place({ 0.5f, 0.5f }, { 400, 400 });
    GameObject* child = UiFactory::CreateRect("Child", panel->GetTransform());
    auto* childRect = child->GetComponent<RectTransform>();
    childRect->Stretch(10, 10, 10, 10);
    // Insets of 10 on each side leave 400 - 20 = 380, centred on the pivot from -190.
    EXPECT_TRUE(NearRect(childRect->GetRect(), { -190, -190, 380, 380 }));

    panelRect->SetSizeDelta({ 600, 200 });
    EXPECT_TRUE(NearRect(childRect->GetRect(), { -290, -90, 580, 180 })) << "no layout pass needed";
}

TEST_F(RectTransformTest, DirectTransformMovesBecomeAnchoredPosition)
{
    // Page movers write the Transform; the rect must keep that offset through later layouts.
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
    GameObject* o = UiFactory::CreateRect("Mover", canvas->GetTransform());
    auto* rt = o->GetComponent<RectTransform>();
    rt->Place({ 0.5f, 0.5f }, { 100, 100 }, { 50, 0 });
    // Added to the anchored 50, this makes 80; the frame must take it over as the new anchored
    // position instead of putting the old one back.
    o->GetTransform().localPosition.x += 30;
    Frames(1);
    EXPECT_FLOAT_EQ(rt->GetAnchoredPosition().x, 80);
    EXPECT_FLOAT_EQ(o->GetTransform().localPosition.x, 80);
    // The setter replaces the absorbed offset and updates the Transform at once.
    rt->SetAnchoredPosition({ 0, 0 });
    EXPECT_FLOAT_EQ(o->GetTransform().localPosition.x, 0);
}

TEST_F(RectTransformTest, SizeWithCurrentAnchorsKeepsAnchors)
{
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
    GameObject* o = UiFactory::CreateRect("Bar", canvas->GetTransform());
    auto* rt = o->GetComponent<RectTransform>();
    rt->SetAnchors({ 0, 0.5f }, { 1, 0.5f });
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 450);
    EXPECT_FLOAT_EQ(rt->GetSize().x, 450);
    // The anchors span the full 1080 width and size delta is the difference from that span, so a
    // width of 450 is stored as -630.
    EXPECT_FLOAT_EQ(rt->GetSizeDelta().x, 450 - 1080);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(rt->GetAnchorMin(), (Vector2 { 0, 0.5f }));
}
