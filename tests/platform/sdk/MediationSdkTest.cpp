/*
 * Plays rewarded, interstitial and banner ads against the local server and checks the callbacks
 * the game would receive. The SDK is stepped once per frame in the input phase, while its
 * callbacks arrive on a worker thread and are collected in the listener's log. Tests therefore
 * step frames until a count in the log is reached before they look at anything a callback has
 * written. Counts add up over a test unless the log is cleared.
 */
#include "tests/platform/sdk/SdkTestSupport.h"

#include "platform/sdk/MediationAdView.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/Button.h"

namespace {

struct Listener final : MediationRewardedListener, MediationInterstitialListener, MediationBannerListener {
    void OnRewardedLoaded(const std::string& p) override { log.Add("r-loaded", p); }
    void OnRewardedLoadFailed(const std::string& p, const AdError&) override { log.Add("r-load-failed", p); }
    // The info is stored before the log entry is added, so a test that has seen "r-start" can read
    // it.
    void OnRewardedPlayStart(const std::string& p, const AdCallbackInfo& i) override { info = i, log.Add("r-start", p); } // the log's lock publishes info
    void OnRewardedPlayEnd(const std::string& p, const AdCallbackInfo&) override { log.Add("r-end", p); }
    void OnRewardedPlayFailed(const std::string& p, const AdError&, const AdCallbackInfo&) override { log.Add("r-failed", p); }
    void OnRewardedReward(const std::string& p, const AdCallbackInfo&) override { log.Add("r-reward", p); }
    void OnRewardedClosed(const std::string& p, const AdCallbackInfo&) override { log.Add("r-closed", p); }
    void OnInterstitialLoaded(const std::string& p) override { log.Add("i-loaded", p); }
    void OnInterstitialShow(const std::string& p, const AdCallbackInfo&) override { log.Add("i-show", p); }
    void OnInterstitialClose(const std::string& p, const AdCallbackInfo&) override { log.Add("i-close", p); }
    void OnBannerLoaded(const std::string& p) override { log.Add("b-loaded", p); }
    void OnBannerImpression(const std::string& p, const AdCallbackInfo&) override { log.Add("b-impression", p); }
    CallLog log;
    AdCallbackInfo info;
};

class MediationSdkTest : public SdkFixture {
protected:
    void SetUp() override
    {
        SdkFixture::SetUp();
        sdk = std::make_unique<MediationSdk>();
        sdk->SetServiceHost(server->Url());
        // The listeners are in place before Init, so no callback can come before there is someone
        // to receive it.
        sdk->SetRewardedListener(&listener);
        sdk->SetInterstitialListener(&listener);
        sdk->SetBannerListener(&listener);
        sdk->Init("app-1", "key-1");
        app->AddPhaseCallback(Application::Phase::Input, [this] {
            // The callback stays registered with the application after TearDown has released the
            // SDK, so it has to check the pointer.
            if (sdk) {
                sdk->Step();
            }
        });
    }
    void TearDown() override
    {
        sdk.reset();
        SdkFixture::TearDown();
    }
    // Returns whether the ad became ready while frames were stepped; Show needs that first, as it
    // only reports a failure otherwise.
    bool LoadRewarded(const std::string& placement)
    {
        sdk->AddPlacementSettings(AdKind::Rewarded, placement);
        sdk->Load(AdKind::Rewarded, placement);
        return StepUntil([&] { return sdk->IsReady(placement); });
    }

    Listener listener;
    std::unique_ptr<MediationSdk> sdk;
};

TEST_F(MediationSdkTest, RewardedRunsToItsEndThenPaysAndClosesOnTheWorkerThread)
{
    ASSERT_TRUE(Admin("/admin/ads", { { "creative_seconds", 2 } }));
    ASSERT_TRUE(LoadRewarded("rv1"));
    sdk->Show("rv1");
    ASSERT_NE(sdk->ShowingAd(), nullptr);
    EXPECT_FALSE(sdk->IsReady("rv1")) << "a shown creative is used up";
    // 2 s of frames: no reward before the end, the reward on the frame that reaches it.
    MediationAdView* view = sdk->ShowingAd();
    // Stops while one more frame would reach 2 s, with 1e-4 to absorb rounding. At 1/60 s per
    // frame that is after 119 frames, at about 1.983 s, where no reward may have been given yet.
    while (view->Elapsed() + DT < 2.0 - 1e-4) {
        Frames(1);
    }
    EXPECT_FALSE(view->IsRewardEarned());
    Frames(2);
    EXPECT_TRUE(view->IsRewardEarned());
    ASSERT_TRUE(StepUntil([&] { return listener.log.Count("r-start") == 1; }));
    EXPECT_EQ(listener.info.adsourceId, "src-rv1");
    EXPECT_EQ(listener.info.networkFirmId, 66);
    Button* close = sdk->ShowingAd()->CloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(sdk->ShowingAd()->Close());
    ASSERT_TRUE(StepUntil([&] { return listener.log.Count("r-closed") == 1; }));
    EXPECT_EQ(listener.log.Count("r-reward"), 1);
    // The exact list also proves that the end is reported before the reward, and the reward before
    // the close.
    EXPECT_EQ(listener.log.Names(), (std::vector<std::string> { "r-loaded", "r-start", "r-end", "r-reward", "r-closed" }));
    EXPECT_FALSE(listener.log.AnyOnMainThread());
    Frames(2);
    EXPECT_EQ(sdk->ShowingAd(), nullptr);
}

TEST_F(MediationSdkTest, RewardedLeftEarlyClosesWithoutReward)
{
    ASSERT_TRUE(LoadRewarded("rv1"));
    sdk->Show("rv1");
    // Leaves before the creative has run out, so closing is allowed but nothing has been earned.
    Frames(30);
    ASSERT_TRUE(sdk->ShowingAd()->Close());
    ASSERT_TRUE(StepUntil([&] { return listener.log.Count("r-closed") == 1; }));
    EXPECT_EQ(listener.log.Count("r-reward"), 0);
}

TEST_F(MediationSdkTest, NoFillAndUnreachableServiceReportLoadFailures)
{
    // False for a placement makes the server answer that it has no ad, which is a load failure and
    // not an error of the service.
    ASSERT_TRUE(Admin("/admin/ads", { { "placements", { { "empty", false } } } }));
    sdk->Load(AdKind::Rewarded, "empty");
    ASSERT_TRUE(StepUntil([&] { return listener.log.Count("r-load-failed") == 1; }));
    EXPECT_FALSE(sdk->IsReady("empty"));
    // Showing an ad that is not ready reports a play failure and opens no view.
    sdk->Show("empty");
    ASSERT_TRUE(StepUntil([&] { return listener.log.Count("r-failed") == 1; }));
    EXPECT_EQ(sdk->ShowingAd(), nullptr);

    sdk->SetServiceHost("http://127.0.0.1:1");
    sdk->Load(AdKind::Rewarded, "rv2");
    ASSERT_TRUE(StepUntil([&] { return listener.log.Count("r-load-failed") == 2; }));
}

TEST_F(MediationSdkTest, InterstitialClosesOnlyAfterItsDelay)
{
    sdk->AddPlacementSettings(AdKind::Interstitial, "in1");
    sdk->Load(AdKind::Interstitial, "in1");
    ASSERT_TRUE(StepUntil([&] { return sdk->IsReady("in1"); }));
    sdk->Show("in1");
    MediationAdView* view = sdk->ShowingAd();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->Close());
    // The delay in seconds becomes frames at 60 per second, and two more cover rounding.
    Frames(int(MediationSdk::INTERSTITIAL_CLOSE_DELAY * 60) + 2);
    EXPECT_TRUE(view->Close());
    ASSERT_TRUE(StepUntil([&] { return listener.log.Count("i-close") == 1; }));
    EXPECT_EQ(listener.log.Count("i-show"), 1);
}

// Each round sets one quirk and plays the same ad to its end. "duplicate" sends reward and close
// twice, "late:20" holds them for 20 frames, and "after-reload" holds them until a scene has
// loaded.
TEST_F(MediationSdkTest, QuirksRepeatDelayOrHoldTheRewardAndCloseCallbacks)
{
    struct Case {
        const char* text;
        int rewards;
        int closes;
    };
    for (const Case& c : { Case { "duplicate", 2, 2 }, Case { "late:20", 1, 1 }, Case { "after-reload", 1, 1 } }) {
        std::string error;
        const auto quirks = MediationQuirks::Parse(c.text, error);
        ASSERT_TRUE(quirks) << error;
        sdk->SetQuirks(*quirks);
        // The counts below are per round, so the calls of the previous quirk must go.
        listener.log.calls.clear();
        ASSERT_TRUE(Admin("/admin/ads", { { "creative_seconds", 0.5 } }));
        ASSERT_TRUE(LoadRewarded("rv")) << c.text;
        sdk->Show("rv");
        // The creative lasts 0.5 s, or 30 frames, so 40 frames earn the reward before the close.
        Frames(40);
        ASSERT_TRUE(sdk->ShowingAd()->Close());
        if (quirks->lateFrames > 0) {
            // After 18 of the 20 frames the close is still held. The reward was earned about 10
            // frames earlier and may already be out, hence at least 1 and not exactly 2.
            Frames(quirks->lateFrames - 2);
            EXPECT_GE(sdk->HeldCallbacks(), 1) << "the close waits its frames";
            EXPECT_EQ(listener.log.Count("r-closed"), 0);
        }
        if (quirks->afterSceneLoad) {
            Frames(30);
            EXPECT_EQ(sdk->HeldCallbacks(), 2) << "nothing is sent before a scene load";
            EXPECT_EQ(listener.log.Count("r-reward"), 0);
            SceneManager::Register("Next", [](Scene&) { });
            // The load takes effect at the end of a frame, so the held callbacks go out during the
            // stepping below.
            SceneManager::LoadScene("Next");
        }
        ASSERT_TRUE(StepUntil([&] { return listener.log.Count("r-closed") == c.closes && sdk->PendingWork() == 0; })) << c.text;
        // A few more frames give a surplus callback the chance to show up before the counts are
        // compared.
        Frames(5);
        EXPECT_EQ(listener.log.Count("r-reward"), c.rewards) << c.text;
        EXPECT_EQ(listener.log.Count("r-closed"), c.closes) << c.text;
    }
    std::string error;
    // An unknown word and a frame count that is not a number are both refused.
    EXPECT_FALSE(MediationQuirks::Parse("twice", error));
    EXPECT_FALSE(MediationQuirks::Parse("late:x", error));
}

TEST_F(MediationSdkTest, BannerShowsAStripHidesAndShowsAgain)
{
    sdk->LoadBanner("bn1", 1070, 178);
    ASSERT_TRUE(StepUntil([&] { return sdk->IsReady("bn1"); }));
    sdk->ShowBanner("bn1", BannerPosition::Bottom);
    ASSERT_TRUE(sdk->IsBannerVisible());
    ASSERT_TRUE(StepUntil([&] { return listener.log.Count("b-impression") == 1; }));
    sdk->HideBanner("bn1");
    EXPECT_FALSE(sdk->IsBannerVisible());
    // Hiding keeps the loaded banner, so it can be shown again without another load.
    sdk->ReShowBanner("bn1");
    EXPECT_TRUE(sdk->IsBannerVisible());
    sdk->ClearBanner("bn1");
    Frames(1);
    EXPECT_FALSE(sdk->IsBannerVisible());
}

} // namespace
