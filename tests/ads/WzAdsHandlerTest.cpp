/*
 * Checks the ad handler's time caps, flags and rewarded result against a provider whose stock is a
 * set of plain fields, then the placement names and event listener of the SDK's provider. The
 * shelf goes to the front of the handler's provider list, so it is asked first, and its counters
 * show which calls got through. The handler takes its base time on its first frame, so the timing
 * tests run one frame before they move the clock to either side of a threshold.
 */
#include "tests/ads/AdsFixture.h"

#include "ads/TestRewardListener.h"
#include "ads/WzNorakitAdsHandler.h"
#include "ads/WzRemoteCfgs.h"

namespace {

// A provider with an inventory the test sets, placed before the SDK's provider.
class ShelfProvider final : public WzAdsEntity {
public:
    ShelfProvider() { m_adsType = Ads::Google; }
    void RequestInterstitial() override { ++interstitialRequests; }
    bool RequestRewardBasedVideo() override { return true; }
    // The counter moves only when something is loaded, since the && stops before it otherwise. A
    // show does not use up the stock: interstitialLoaded stays as the test set it.
    bool ShowInterstitial(bool) override { return interstitialLoaded && (++interstitialShows, true); }
    // A loaded video can still be refused, which lets a test separate a provider with nothing to
    // show from one that declines the show.
    bool ShowRewardBasedVideo(bool) override { return rewardedLoaded && acceptRewardedShow; }
    bool IsInterstitialLoaded() override { return interstitialLoaded; }
    bool IsInterstitialShowing() override { return false; }
    bool IsRewardedVideoLoaded() override { return rewardedLoaded; }
    void OnApplicationPause(bool) override { }
    bool ShowBanner() override { return ++bannerShows, true; }
    void HideBanner() override { ++bannerHides; }
    void StartUp() override { }

    bool interstitialLoaded { true };
    bool rewardedLoaded { true };
    bool acceptRewardedShow { true };
    int interstitialShows { 0 };
    int interstitialRequests { 0 };
    int bannerShows { 0 };
    int bannerHides { 0 };
};

class WzAdsHandlerTest : public AdsFixture {
protected:
    // Every call inserts the shelf again, so a test calls this once and keeps the reference. The
    // handler stores a pointer to a fixture member, which is valid only while the fixture lives.
    WzAdsHandler& Ads()
    {
        WzAdsHandler* ads = WzAdsHandler::Instance();
        ads->m_adsList.insert(ads->m_adsList.begin(), &shelf);
        return *ads;
    }
    // Frames until the game clock reads at least `seconds`.
    void AdvanceTo(double seconds)
    {
        // Steps are at most 0.1 seconds and the last one is shortened to land on the target. The
        // 1e-9 margin keeps rounding from adding one more tiny step, and a time already passed
        // takes no step at all.
        while (Clock::GameTime() < seconds - 1e-9) {
            m_app.Step(std::min(0.1f, static_cast<float>(seconds - Clock::GameTime())));
        }
    }
    ShelfProvider shelf;
};

TEST_F(WzAdsHandlerTest, FirstInterstitialWaitsTheFirstCapCountedFromTheFirstFramePlusFive)
{
    WzRemoteCfgs::SetFirstAdSeconds(30);
    AdvanceTo(2.7);
    WzAdsHandler& ads = Ads();
    Frames(1); // the handler's first frame, at 2.7 s
    // 2.7 plus five is 7.7, kept as a whole number of seconds, so 7. With the cap of 30 the first
    // interstitial is due at 37, hence the refusal at 36.9 and the permission at 37.0.
    EXPECT_EQ(ads.m_lastAdsTime, 7);
    AdvanceTo(36.9);
    EXPECT_FALSE(ads.ShouldShowInsterstitial());
    EXPECT_FALSE(ads.ShowInterstitial(true, false));
    AdvanceTo(37.0);
    EXPECT_TRUE(ads.ShouldShowInsterstitial());
}

TEST_F(WzAdsHandlerTest, LaterInterstitialsWaitTheFrequencyPlusFiveAfterTheLastOne)
{
    WzRemoteCfgs::SetFirstAdSeconds(0);
    WzRemoteCfgs::SetAdFequencySeconds(30);
    WzAdsHandler& ads = Ads();
    Frames(1);
    AdvanceTo(100.2);
    // A show at 100.2 moves the base time to 105, the whole part of 105.2. Adding the frequency of
    // 30 gives 135, which the two readings below bracket.
    ASSERT_TRUE(ads.ShowInterstitial(true, false));
    EXPECT_TRUE(ads.m_firstAdShown);
    AdvanceTo(134.9);
    EXPECT_FALSE(ads.ShouldShowInsterstitial());
    AdvanceTo(135.0);
    EXPECT_TRUE(ads.ShouldShowInsterstitial());
    // The threshold is read from the store at every call.
    WzRemoteCfgs::SetAdFequencySeconds(100);
    // The due time is now 105 + 100 = 205, so the show allowed a moment ago at 135 is refused
    // again.
    EXPECT_FALSE(ads.ShouldShowInsterstitial());
}

TEST_F(WzAdsHandlerTest, MustShowIgnoresTheCapButNeedsALoadedInterstitialAndIgnoreSwallowsOneRequest)
{
    // A cap of 1000 seconds stays unmet for the whole test, so a show that succeeds must have
    // bypassed it through the second argument.
    WzRemoteCfgs::SetFirstAdSeconds(1000);
    WzAdsHandler& ads = Ads();
    Frames(1);
    shelf.interstitialLoaded = false;
    ads.m_adsList.pop_back(); // the SDK's provider has nothing either; leave the shelf alone
    EXPECT_FALSE(ads.ShowInterstitial(true, true));
    EXPECT_GE(shelf.interstitialRequests, 1) << "a refused show with bRequestNew asks for one";
    shelf.interstitialLoaded = true;
    // The flag works once: the next request returns false and clears it, and the same request
    // after that succeeds. The single counted show confirms that the swallowed request never
    // reached the provider.
    WzAdsHandler::IgnoreInterstitial = true;
    EXPECT_FALSE(ads.ShowInterstitial(true, true));
    EXPECT_FALSE(WzAdsHandler::IgnoreInterstitial);
    EXPECT_TRUE(ads.ShowInterstitial(true, true));
    EXPECT_EQ(shelf.interstitialShows, 1);
}

TEST_F(WzAdsHandlerTest, RewardedResultIsNeverDowngradedAndARefusedShowStaysIdle)
{
    WzAdsHandler& ads = Ads();
    Frames(1);
    ads.ShowRewardBasedVideo(false);
    EXPECT_EQ(ads.m_videoResult, WzAdsHandler::VIDEO_AD_STATUS::WAITTING);
    EXPECT_FALSE(ads.IsRewaredVideoFinished());
    // The first report marks the video as shown and finished. The false report after it must not
    // take that back, or a reward already earned would be lost.
    ads.OnWzVideoResult(true, true);
    ads.OnWzVideoResult(false, false);
    EXPECT_TRUE(ads.IsRewaredVideoShown());
    EXPECT_TRUE(ads.IsRewaredVideoFinished());
    // Without this reset the finished result of the first video would still stand, and the refused
    // show below could not be judged on its own.
    ads.ResetRewardedVideoFlags();
    shelf.acceptRewardedShow = false;
    ads.ShowRewardBasedVideo(false);
    EXPECT_EQ(ads.m_videoResult, WzAdsHandler::VIDEO_AD_STATUS::INVALID);
    EXPECT_FALSE(ads.m_showingVideoAdd);
    // The shelf still has a rewarded video loaded, so the false answer comes from the flag and not
    // from the stock.
    ads.NoVideo = true;
    EXPECT_FALSE(ads.IsRewardBasedVideoLoaded());
}

TEST_F(WzAdsHandlerTest, NoBannerKeepsBothBannerCallsFromTheProviders)
{
    WzAdsHandler& ads = Ads();
    ads.ShowBanner();
    ads.HideBanner();
    EXPECT_EQ(shelf.bannerShows, 1);
    EXPECT_EQ(shelf.bannerHides, 1);
    // The flag holds back hiding as well as showing, so both counters stay at one.
    ads.NoBanner = true;
    ads.ShowBanner();
    ads.HideBanner();
    EXPECT_EQ(shelf.bannerShows, 1);
    EXPECT_EQ(shelf.bannerHides, 1);
}

} // namespace

namespace {

class WzNorakitAdsHandlerTest : public AdsFixture { };

TEST_F(WzNorakitAdsHandlerTest, PlacementNamesFollowThePolicyAndAnEmptyNameKeepsThePrevious)
{
    WzNorakitAdsHandler& provider = WzNorakitAdsHandler::Instance();
    EXPECT_EQ(provider.m_adsType, WzAdsEntity::Ads::Norakit);
    WzAdsHandler::RewardedVideoName = "Merge";
    WzAdsHandler::InterstitialName = "PassLevel";
    // These two queries are called for their side effect: before answering, the provider takes
    // over the handler's current names as its placement ids. The answers themselves do not matter
    // here.
    provider.IsRewardedVideoLoaded();
    provider.IsInterstitialLoaded();
    EXPECT_EQ(provider.REWARED_VIDEO_ID, "Merge");
    EXPECT_EQ(provider.INTERSTITIAL_ID, "PassLevel");
    WzAdsHandler::RewardedVideoName = "";
    WzAdsHandler::InterstitialName = "";
    provider.IsRewardedVideoLoaded();
    provider.IsInterstitialLoaded();
    EXPECT_EQ(provider.REWARED_VIDEO_ID, "Merge");
    EXPECT_EQ(provider.INTERSTITIAL_ID, "PassLevel");
    // A slot that failed to load is worth a new request, while a loaded one must be left alone.
    EXPECT_TRUE(WzNorakitAdsHandler::ShouldRequest(AdStatus::FailedToLoad));
    EXPECT_FALSE(WzNorakitAdsHandler::ShouldRequest(AdStatus::Loaded));
}

TEST_F(WzNorakitAdsHandlerTest, TheTestListenerTakesOverTheRewardedEvents)
{
    Norakit* sdk = StartSdk();
    EXPECT_EQ(sdk->Mediation().reward.listener, &WzNorakitHelper::Instance());
    GameObject* harness = GameObject::Create("Harness", SceneManager::PersistentScene());
    TestRewardListener* listener = harness->AddComponent<TestRewardListener>();
    // The listener component takes over by the end of its first frame. The SDK holds one rewarded
    // listener, so the helper is replaced and not joined.
    Frames(1);
    EXPECT_EQ(sdk->Mediation().reward.listener, listener);
}

} // namespace
