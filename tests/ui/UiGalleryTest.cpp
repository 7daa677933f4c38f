#include "tests/platform/ui/UiFixture.h"

#include "app/gallery/GalleryPages.h"
#include "app/gallery/UiGallery.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/InputField.h"
#include "ui/RadiusRaycaster.h"
#include "ui/UIHandler.h"
#include "ui/UiStyle.h"

// Renders the gallery offscreen at the two sizes a phone layout must read well at, writes the
// frames next to the build (ui-gallery-540x960.png, ui-gallery-1080x1920.png) for a person to
// look at, and checks what the scene promises.
class UiGalleryTest : public UiFixture, public ::testing::WithParamInterface<Vector2> { };

TEST_P(UiGalleryTest, ShowsEveryWidgetWithTheModalPopupOnTop)
{
    const Vector2 size = GetParam();
    UseRenderer(int(size.x), int(size.y));
    SceneManager::Register("ui-gallery", BuildUiGalleryScene);
    ASSERT_TRUE(SceneManager::LoadSceneNow("ui-gallery"));
    Frames(2);

    UIHandler* manager = UIHandler::I();
    ASSERT_NE(manager, nullptr);
    auto* home = manager->GetMenu<GalleryHomePage>();
    auto* hud = manager->GetMenu<GalleryHudPage>();
    auto* popup = manager->GetMenu<GalleryPopupPage>();
    ASSERT_TRUE(home && hud && popup);
    EXPECT_LT(home->GetSortingOrder(), hud->GetSortingOrder());
    EXPECT_LT(hud->GetSortingOrder(), popup->GetSortingOrder());
    EXPECT_TRUE(manager->HaveModalNode());
    EXPECT_FALSE(home->m_raycaster->IsEnabled()) << "the popup blocks the pages below";
    EXPECT_EQ(home->m_canvasGroup->GetAlpha(), 1) << "shown at full strength from the first frames";

    const std::string path = std::string(FRANDLE_BINARY_DIR) + "/ui-gallery-" + std::to_string(int(size.x)) + "x"
                             + std::to_string(int(size.y)) + ".png";
    ASSERT_TRUE(renderer->SavePng(path));
    auto frame = Frame();
    ASSERT_TRUE(frame);
    // The popup's panel is the style's panel, the dimmed background behind it darker still.
    const float k = size.x / 1080.f;
    const Rgba8 panel = frame->GetPixelYUp(int(540 * k), int(330 * k));
    const Rgba8 styled = Rgba8::FromColor(UiStyle::PANEL);
    EXPECT_NEAR(panel.r, styled.r, 6);
    EXPECT_NEAR(panel.g, styled.g, 6);
    EXPECT_NEAR(panel.b, styled.b, 6);
    const Rgba8 dimmed = frame->GetPixelYUp(int(1000 * k), int(1000 * k));
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 120);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, panel.r + panel.g + panel.b);

    // Closing the popup unblocks the pages below; its fade then runs out.
    Tap({ 700 * k, 160 * k }); // OK
    EXPECT_FALSE(popup->IsEnabled());
    EXPECT_FALSE(manager->HaveModalNode());
    EXPECT_TRUE(home->m_raycaster->IsEnabled());
    Frames(60);
    EXPECT_FALSE(popup->IsShowing());
    auto* field = home->GetComponentInChildren<InputField>();
    ASSERT_NE(field, nullptr);
    Tap({ 540 * k, (1920 - 1010) * k });
    EXPECT_TRUE(field->IsFocused()) << "the input field takes the tap now";
}

INSTANTIATE_TEST_SUITE_P(Sizes, UiGalleryTest, ::testing::Values(Vector2 { 540, 960 }, Vector2 { 1080, 1920 }));
