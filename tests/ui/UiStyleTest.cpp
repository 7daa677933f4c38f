// The one style: every caption it defines is readable, a disabled button looks disabled, and a
// button gives under the finger.
#include <gtest/gtest.h>

#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "tests/platform/ui/UiFixture.h"
#include "ui/RadiusRaycastHandler.h"
#include "ui/StyledButton.h"
#include "ui/UiStyle.h"

TEST(UiStyleContrast, TheRatioFollowsTheStandardFormula)
{
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21, the largest
    // possible.
    EXPECT_NEAR(UiStyle::Contrast(Color::White(), Color::Black()), 21.0, 1e-6);
    EXPECT_NEAR(UiStyle::Contrast(UiStyle::PANEL, UiStyle::PANEL), 1.0, 1e-9);
    // The lighter colour is the numerator whichever argument it is, so swapping them changes
    // nothing.
    EXPECT_DOUBLE_EQ(UiStyle::Contrast(UiStyle::INK, UiStyle::PANEL), UiStyle::Contrast(UiStyle::PANEL, UiStyle::INK));
    // The looks this style replaced: white on the popups' green and on the old game green fail.
    EXPECT_NEAR(UiStyle::Contrast(Color::White(), Color::FromRgb(0x3CBF6A)), 2.37, 0.02);
    EXPECT_NEAR(UiStyle::Contrast(Color::White(), Color::FromRgb(0x22A559)), 3.18, 0.02);
}

TEST(UiStyleContrast, EveryCaptionPairOfTheStyleIsAtLeastFourAndAHalfToOne)
{
    // The loop would pass without checking anything on an empty list, so the list must first have
    // a minimum length.
    ASSERT_GE(UiStyle::CaptionPairs().size(), 10u);
    for (const UiStyle::CaptionPair& pair : UiStyle::CaptionPairs()) {
        EXPECT_GE(UiStyle::Contrast(pair.text, pair.background), UiStyle::MIN_CAPTION_CONTRAST) << pair.name;
    }
    // Every button face carries the caption colour.
    for (UiStyle::ButtonLook look : { UiStyle::ButtonLook::Primary, UiStyle::ButtonLook::Accent, UiStyle::ButtonLook::Secondary,
             UiStyle::ButtonLook::Neutral }) {
        // One caption colour serves all the listed looks, so a change to CAPTION or to a single
        // face has to keep these ratios at the minimum.
        EXPECT_GE(UiStyle::Contrast(UiStyle::CAPTION, UiStyle::FaceOf(look)), UiStyle::MIN_CAPTION_CONTRAST);
    }
}

namespace {

// Provides one enabled button on a page with a raycaster but without a page manager, so changes in
// its look come from the button itself.
class UiStyleButtons : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        UiFactory::CreateEventSystem(SceneManager::CreationScene());
        GameObject::Create("RaycastHandler")->AddComponent<RadiusRaycastHandler>();
        canvas = UiFactory::CreateCanvas("Canvas", 0);
        // A page's own canvas with its touch raycaster, as the page builders make it.
        GameObject& page = UiStyle::MakePageObject(canvas->GetTransform(), "Page", false);
        button = UiStyle::MakeButton(page.GetTransform(), "PlayButton", "PLAY", UiStyle::ButtonLook::Primary, { 600, 160 }, {});
        // The button needs a drawn frame before the tests read its look or press it, since an
        // undrawn graphic takes no touches.
        Frames(1);
    }
    UiImage& Face() { return *button->GetComponent<UiImage>(); }
    // The lookups are not checked, so MakeButton must keep a RichText on a child named "Text".
    RichText& Caption() { return *button->GetTransform().Find("Text")->GetGameObject().GetComponent<RichText>(); }
    Vector2 Centre() { return button->GetComponent<RectTransform>()->GetWorldBounds().Center(); }

    GameObject* canvas { nullptr };
    Button* button { nullptr };
};

} // namespace

TEST_F(UiStyleButtons, ADisabledButtonIsFlatAndQuietAndComesBackWhenEnabled)
{
    ASSERT_TRUE(Face().GetShape().hasShadow) << "an enabled button stands on its lip";
    EXPECT_EQ(Face().GetColor(), UiStyle::PRIMARY);
    EXPECT_EQ(Caption().GetColor(), UiStyle::CAPTION);

    button->SetInteractable(false);
    // The look is compared only after a frame has run, which gives the styling a chance to follow
    // the new state.
    Frames(1);
    EXPECT_FALSE(Face().GetShape().hasShadow) << "no lip";
    EXPECT_EQ(Face().GetColor(), UiStyle::DISABLED_FACE);
    EXPECT_EQ(Caption().GetColor(), UiStyle::DISABLED_CAPTION) << "a dimmed caption";
    EXPECT_TRUE(button->GetComponent<StyledButton>()->ShowsDisabled());

    // The same button is enabled again, so the face, lip and caption must all return and not keep
    // anything of the disabled look.
    button->SetInteractable(true);
    Frames(1);
    EXPECT_TRUE(Face().GetShape().hasShadow);
    EXPECT_EQ(Face().GetColor(), UiStyle::PRIMARY);
    EXPECT_EQ(Caption().GetColor(), UiStyle::CAPTION);
}

TEST_F(UiStyleButtons, APressedButtonGivesAndSpringsBack)
{
    const Vector2 centre = Centre();
    Press(centre);
    // Ten frames only have to bring the scale within 0.01 of its target. The release gets twenty,
    // because the scale must be back at 1 there.
    Frames(10);
    EXPECT_NEAR(button->GetTransform().localScale.x, StyledButton::PRESSED_SCALE, 0.01f);
    Release(centre);
    Frames(20);
    EXPECT_FLOAT_EQ(button->GetTransform().localScale.x, 1.f);

    // Disabled only once the scale is back at 1, so a scale of 1 after the press shows that the
    // press moved nothing.
    button->SetInteractable(false);
    Press(centre);
    Frames(10);
    EXPECT_FLOAT_EQ(button->GetTransform().localScale.x, 1.f) << "a disabled button does not answer";
    // Sent although the button ignored the press, so that the test does not end with the pointer
    // held down.
    Release(centre);
}
