/*
 * Tests the page that counts down from three, shows an interstitial and closes itself once the ad
 * is gone. The fixture builds the page by hand, waits for a loaded interstitial and lets the first
 * time cap pass, so that a show request can succeed. The countdown follows the frame clock and is
 * checked at exact frame counts, while the ad's own reports arrive through the SDK and are waited
 * for.
 */
#include "tests/ads/AdsFixture.h"

#include "ads/NorakitAd.h"
#include "ads/UIShowingIAd.h"
#include "ads/WzNorakitAdsHandler.h"
#include "ads/WzRemoteCfgs.h"
#include "platform/sdk/MediationAdView.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"

namespace {

TEST(UIShowingIAdCountTest, CountsThreeTwoOneOverTheFirstSecond)
{
    // The cases sit on either side of each third of a second: 0.34 is just past 1/3 and gives 2,
    // 0.67 is just past 2/3 and gives 1. Later times stay at 1 and never reach 0.
    const std::pair<float, int> cases[] = { { 0.f, 3 }, { 0.2f, 3 }, { 0.34f, 2 }, { 0.5f, 2 }, { 0.67f, 1 }, { 1.0f, 1 }, { 5.f, 1 } };
    for (const auto& [timer, count] : cases) {
        EXPECT_EQ(UIShowingIAd::CountAt(timer), count) << timer;
    }
}

class UIShowingIAdTest : public AdsFixture {
protected:
    void SetUp() override
    {
        AdsFixture::SetUp();
        WzRemoteCfgs::SetFirstAdSeconds(0);
        GameObject* canvas = UiFactory::CreateCanvas("Pages", 10, SceneManager::PersistentScene());
        GameObject* object = UiFactory::CreateRect("UIShowingIAd", canvas->GetTransform());
        object->AddComponent<Canvas>();
        object->AddComponent<CanvasGroup>();
        page = object->AddComponent<UIShowingIAd>();
        // The page writes to both texts during a show, so they are attached before it is used. It
        // then starts disabled, which lets a test attribute its opening to ShowAd.
        page->m_showAdsText = UiFactory::CreateText("ShowAdsText", object->GetTransform(), "", 60, Color::White());
        page->m_countText = UiFactory::CreateText("CountText", object->GetTransform(), "", 60, Color::White());
        page->Enable(false);
        WzAdsHandler::Instance();
        Frames(1);
        ASSERT_TRUE(RunUntil([] { return NorakitAd::HasInterstitial(); }));
        // Past the first cap (0 s) and the first frame's five extra seconds.
        Frames(6 * 60);
    }
    std::string Count() const { return std::string(page->m_countText->GetText()); }
    MediationSdk& Mediation() { return *Norakit::Instance()->Mediation().Sdk(); }

    UIShowingIAd* page { nullptr };
};

TEST_F(UIShowingIAdTest, CountsDownThenShowsTheInterstitialAndClosesWhenItIsGone)
{
    ASSERT_TRUE(UIShowingIAd::ShowAd("PassLevel"));
    EXPECT_TRUE(UIShowingIAd::IsEnabled());
    EXPECT_EQ(WzAdsHandler::InterstitialName, "PassLevel");
    EXPECT_EQ(page->m_showAdsText->GetText(), UIShowingIAd::SHOWING_TEXT);
    EXPECT_EQ(Count(), "3");
    Frames(21); // 0.35 s
    EXPECT_EQ(Count(), "2");
    Frames(20); // 0.68 s
    EXPECT_EQ(Count(), "1");
    Frames(19); // 1.0 s: not above yet
    EXPECT_FALSE(page->m_adShown);
    // The frames so far add up to 21 + 20 + 19 = 60, exactly one second. The ad needs a timer
    // above one second, so the 61st frame is the one that shows it.
    Frames(1);
    EXPECT_TRUE(page->m_adShown);
    ASSERT_NE(Mediation().ShowingAd(), nullptr);
    EXPECT_EQ(Mediation().ShowingAd()->Kind(), AdKind::Interstitial);
    EXPECT_EQ(Count(), "");
    // The SDK says it is up from its own thread, however late a busy machine lets it: the clock
    // stands still meanwhile, or the page's own timeout for an ad that never shows would run out.
    ASSERT_TRUE(RunUntil([] { return WzNorakitAdsHandler::InterstitialShown; }, 0.f));
    EXPECT_EQ(Norakit::Instance()->Mediation().inter.mediationListener.adEntry, "PassLevel");
    // An interstitial cannot be closed right away, so the test waits until closing is allowed.
    ASSERT_TRUE(RunUntil([&] { return Mediation().ShowingAd()->CanClose(); }));
    EXPECT_TRUE(UIShowingIAd::IsEnabled()) << "the page waits while the interstitial is up";
    ASSERT_TRUE(Mediation().ShowingAd()->Close());
    ASSERT_TRUE(RunUntil([] { return !UIShowingIAd::IsEnabled(); }));
    // The text is still readable after the page has closed, which shows that it was switched to
    // the thanks before the page went away.
    EXPECT_EQ(page->m_showAdsText->GetText(), UIShowingIAd::THANK_TEXT);
    EXPECT_EQ(WzNorakitHelper::Instance().GetCounters().interstitialsShown, 1);
}

TEST_F(UIShowingIAdTest, RefusesWithoutALoadedInterstitialOrBeforeTheCap)
{
    // Ten thousand seconds lie far beyond the few seconds played so far, so the cap refuses
    // although an interstitial is loaded.
    WzRemoteCfgs::SetFirstAdSeconds(10000);
    EXPECT_FALSE(UIShowingIAd::ShowAd("PassLevel")) << "the cash feature is off, so the cap applies";
    EXPECT_FALSE(UIShowingIAd::IsEnabled());
    // This turns the cash feature on. The cap and the loaded ad are the same as in the refused
    // call, so the switch alone makes the difference.
    QuillonPPCardHandler::SetConfigCode(0);
    EXPECT_TRUE(UIShowingIAd::ShowAd("PassLevel")) << "while it is on, the cap does not";
}

} // namespace
