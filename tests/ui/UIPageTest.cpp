/*
 * Follows pages from creation through fading in and out, and checks their drawing order, back key
 * and clicks. Being enabled and being shown are separate states: Enable changes the first at once,
 * while a disabled page keeps showing until its transition factor falls below 0.01. The fade moves
 * only as frames run and follows the time scale, so each check depends on the number of frames
 * before it.
 */
#include "tests/ui/PageFixture.h"

#include "platform/runtime/Clock.h"

class UIPageTest : public PageFixture { };

TEST_F(UIPageTest, CreatedHiddenDisabledAndTransparent)
{
    PageA* a = AddPage<PageA>("A");
    Start();
    EXPECT_FALSE(a->IsShowing());
    EXPECT_FALSE(a->IsEnabled());
    EXPECT_EQ(a->m_canvasGroup->GetAlpha(), 0);
    EXPECT_EQ(a->GetIndex(), 0);
}

TEST_F(UIPageTest, FadeReachesOneAndFadingOutDeactivatesBelowOnePercent)
{
    PageA* a = AddPage<PageA>("A");
    Start();
    a->Enable(true);
    EXPECT_TRUE(a->IsShowing()) << "enabling shows at once";
    Frames(5);
    EXPECT_GT(a->m_canvasGroup->GetAlpha(), 0.2f);
    EXPECT_LT(a->m_canvasGroup->GetAlpha(), 1.f);
    Frames(120);
    EXPECT_FLOAT_EQ(a->GetTransitionFactor(), 1.f);
    EXPECT_FLOAT_EQ(a->m_canvasGroup->GetAlpha(), 1.f);

    a->Enable(false);
    EXPECT_FALSE(a->IsEnabled()) << "stops taking touches at once";
    EXPECT_TRUE(a->IsShowing()) << "but keeps showing while it fades";
    float last = a->GetTransitionFactor();
    int frames = 0;
    // `last` is read before each frame, so after the loop it holds the factor from one frame
    // before the page was hidden. The limit of 300 ends the loop if the page never hides.
    while (a->IsShowing() && frames < 300) {
        last = a->GetTransitionFactor();
        Frames(1);
        ++frames;
    }
    EXPECT_FALSE(a->IsShowing());
    EXPECT_GE(last, 0.01f) << "still visible the frame before";
    EXPECT_LT(a->GetTransitionFactor(), 0.01f);
    EXPECT_LT(frames, 60);
}

TEST_F(UIPageTest, TimeScaleZeroFreezesTheFade)
{
    PageA* a = AddPage<PageA>("A");
    Start();
    // Stopped before the page is enabled, so the factor must stay at exactly 0 while the page
    // already counts as showing.
    Clock::SetTimeScale(0);
    a->Enable(true);
    Frames(60);
    EXPECT_EQ(a->GetTransitionFactor(), 0);
    EXPECT_TRUE(a->IsShowing());
    Clock::SetTimeScale(1);
    Frames(60);
    EXPECT_GT(a->GetTransitionFactor(), 0.99f);

    a->Enable(false);
    Clock::SetTimeScale(0);
    Frames(60);
    EXPECT_TRUE(a->IsShowing()) << "a frozen fade-out never deactivates the page";
}

TEST_F(UIPageTest, BackKeyOnlyOnAFadedInPageThatUsesItsRaycaster)
{
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    b->m_dontUseRaycaster = true;
    Start();
    auto back = [this] {
        Script([] {
            Input::FeedKeyDown(Key::Escape);
            Input::FeedKeyUp(Key::Escape);
        });
        Frames(1);
    };
    a->Enable(true);
    back();
    EXPECT_EQ(clickSounds, 0) << "still fading in";
    Frames(60);
    back();
    EXPECT_EQ(clickSounds, 1) << "the back key only plays the click";
    EXPECT_TRUE(a->IsEnabled()) << "and never navigates";

    // A would still answer the key, so it is disabled to leave B, faded in but not using its
    // raycaster, as the only page that could.
    a->Enable(false);
    b->Enable(true);
    Frames(60);
    back();
    EXPECT_EQ(clickSounds, 1);
}

TEST_F(UIPageTest, SortingOrderRisesOnEveryEnableExceptFixedOrders)
{
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    UIHandler* manager = Start();
    // Set before B is first enabled, so enabling must leave the value alone.
    b->SetSortingOrder(UIPage::FIXED_SORTING_ORDER);
    a->Enable(true);
    const int first = a->GetSortingOrder();
    a->Enable(true);
    EXPECT_EQ(a->GetSortingOrder(), first + 1);
    // The manager's own order moves together with that of the page raised last.
    EXPECT_EQ(manager->GetSortingOrder(), first + 1);
    b->Enable(true);
    EXPECT_EQ(b->GetSortingOrder(), UIPage::FIXED_SORTING_ORDER);
    a->m_dontChangeOrder = true;
    a->Enable(true);
    EXPECT_EQ(a->GetSortingOrder(), first + 1);
}

TEST_F(UIPageTest, ClickReachesOnlyTheOwningPage)
{
    PageA* a = AddPage<PageA>("A");
    PageB* b = AddPage<PageB>("B");
    Button* playA = AddButton(a, "PlayButton", { 300, 300 });
    AddButton(b, "ExitButton", { 300, 300 });
    AddButton(b, "HomeButton", { 800, 1500 });
    int foreign = 0;
    // Start wakes the page after this, and the page then puts its own listener in place, so
    // `foreign` must stay at zero.
    playA->OnClick().AddListener([&foreign] { ++foreign; }); // set up before the page wakes
    Start();
    a->Enable(true);
    b->Enable(true); // B is enabled later, so it draws above A
    Frames(30);

    Tap({ 300, 300 });
    EXPECT_EQ(b->clicks, (std::vector<std::string> { "ExitButton" })) << "B covers A there";
    EXPECT_TRUE(a->clicks.empty());

    Tap({ 800, 1500 });
    EXPECT_EQ(b->clicks.back(), "HomeButton");
    EXPECT_TRUE(a->clicks.empty());

    // Both buttons lie at the same spot. B is still fading out when the tap comes, but A must get
    // it.
    b->Enable(false);
    Tap({ 300, 300 });
    EXPECT_EQ(a->clicks, (std::vector<std::string> { "PlayButton" }));
    EXPECT_EQ(foreign, 0) << "listeners set up elsewhere were replaced by the page's own";
    // Three taps reached a button: ExitButton, HomeButton and PlayButton. Each sounds once through
    // the hook, as the manager has no audio source here.
    EXPECT_EQ(clickSounds, 3);
}
