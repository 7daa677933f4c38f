/*
 * Checks how a canvas made for a 1080 x 1920 reference is scaled to windows of other shapes. The
 * screen size is set first, then a canvas is created and given one frame, after which its scale,
 * size and world bounds are read.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"

class CanvasScalerTest : public UiFixture { };

TEST_F(CanvasScalerTest, PortraitReferenceStaysWholeOnAnyWindow)
{
    struct Case {
        Vector2 screen;
        float scale;
        Vector2 canvasSize;
    };
    // The scale is the smaller of the two screen-to-reference ratios. For 1920 x 1080 these are
    // 1.778 and 0.5625, so 0.5625 is used and the canvas becomes 1920 / 0.5625 = 3413.33 wide and
    // 1920 high.
    const Case cases[] = {
        { { 1080, 1920 }, 1.f, { 1080, 1920 } },
        { { 540, 960 }, 0.5f, { 1080, 1920 } },
        { { 1080, 2340 }, 1.f, { 1080, 2340 } },  // a taller phone: more room at top and bottom
        { { 1920, 1080 }, 0.5625f, { 3413.33f, 1920 } }, // a wide window: the reference height fits
    };
    for (const Case& c : cases) {
        Application::SetScreenSize(c.screen);
        GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
        Frames(1);
        EXPECT_NEAR(canvas->GetComponent<Canvas>()->GetScaleFactor(), c.scale, 1e-4f);
        const Vector2 size = canvas->GetComponent<RectTransform>()->GetSize();
        EXPECT_NEAR(size.x, c.canvasSize.x, 0.05f);
        EXPECT_NEAR(size.y, c.canvasSize.y, 0.05f);
        // The canvas covers the screen exactly.
        const Rect bounds = canvas->GetComponent<RectTransform>()->GetWorldBounds();
        EXPECT_NEAR(bounds.width, c.screen.x, 0.1f);
        EXPECT_NEAR(bounds.height, c.screen.y, 0.1f);
        GameObject::DestroyImmediate(canvas);
    }
}

TEST_F(CanvasScalerTest, SafeAreaKeepsTheReferenceCentred)
{
    Application::SetScreenSize({ 1920, 1080 });
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
    canvas->GetComponent<CanvasScaler>()->keepReferenceArea = true;
    Frames(1);
    const Rect bounds = canvas->GetComponent<RectTransform>()->GetWorldBounds();
    // Only the reference area is kept: 1080 * 0.5625 = 607.5 pixels wide, leaving 656.25 on each
    // side.
    EXPECT_NEAR(bounds.width, 607.5f, 0.1f);
    EXPECT_NEAR(bounds.height, 1080, 0.1f);
    EXPECT_NEAR(bounds.x, (1920 - 607.5f) / 2, 0.1f);
}
