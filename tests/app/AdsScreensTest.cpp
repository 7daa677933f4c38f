// The ad pages in the running game against the reference services, kept as PNG beside the other
// screens (build/<preset>/screenshots/): the banner, the countdown before an interstitial and a
// rewarded video on screen.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>

#include <httplib.h>

#include "tests/app/GameEngineFixture.h"
#include "ads/Norakit.h"
#include "ads/WzNorakitHelper.h"
#include "app/Autoplay.h"
#include "ads/NorakitAd.h"
#include "ads/UIShowingIAd.h"
#include "ads/WzAdsHandler.h"
#include "cash/QuillonPPCardHandler.h"
#include "cash/UIPPAdd.h"
#include "cash_sdk/CanShowResult.h"
#include "cash_sdk/QoAchievementManager.h"
#include "core/GameManager.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/SceneManager.h"
#include "platform/sdk/MediationAdView.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/RichText.h"
#include "tests/support/ServicesProcess.h"

namespace {

// Runs the game engine against a local service process and draws real frames. The tests advance it
// either by a fixed time, to catch a certain moment for a picture, or until a condition on the ads
// holds.
class AdScreens : public GameEngineFixture {
protected:
    void SetUp() override
    {
        std::string error;
        server = ServicesProcess::Start({}, &error);
        ASSERT_NE(server, nullptr) << error;
        // The hosts must be in the environment before the engine starts, because the ads running
        // inside it are to talk to this server from their first request.
        for (const char* name : { "FRANDLE_ADS_HOST", "FRANDLE_EVENTLOG_HOST", "FRANDLE_CASHOUT_HOST" }) {
            ::setenv(name, server->Url().c_str(), 1);
        }
        // Set before the engine starts so that the first loaded ads already have this length.
        // Eight seconds leave room to take a picture while a video is still playing.
        httplib::Client(server->Url()).Post("/admin/ads", R"({"creative_seconds":8})", "application/json");
        StartEngine(540, 960);
        std::filesystem::create_directories(Dir());
    }
    void TearDown() override
    {
        // The engine goes down first, while its server still answers. The variables are removed
        // next so that they don't reach other tests, and the server is stopped last.
        GameEngineFixture::TearDown();
        for (const char* name : { "FRANDLE_ADS_HOST", "FRANDLE_EVENTLOG_HOST", "FRANDLE_CASHOUT_HOST" }) {
            ::unsetenv(name);
        }
        server.reset();
    }
    static std::string Dir() { return FRANDLE_BINARY_DIR "/screenshots"; }
    void Keep(const std::string& name)
    {
        const std::string path = Dir() + "/" + name + ".png";
        ASSERT_TRUE(engine->SaveScreenshot(path));
        // A file of more than 1000 bytes rules out an empty or barely started image; what the
        // picture shows is not compared with anything.
        EXPECT_TRUE(std::filesystem::file_size(path) > 1000) << path;
    }
    // Frames until the condition holds, for at most 60 s of wall time (every frame is drawn, and
    // sanitizer builds on a busy machine draw slowly).
    bool StepUntil(const std::function<bool()>& done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // one that comes true on the last frame still counts even if the deadline has passed
        // meanwhile.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            // The short sleep gives the SDK's own threads and the service time to work between
            // frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine->StepFrame();
        }
        return true;
    }
    static MediationSdk* Mediation()
    {
        // Null until the SDK exists. The tests use the result directly because they first wait for
        // loaded ads, which cannot be there without it.
        Norakit* sdk = Norakit::Instance();
        return sdk ? sdk->Mediation().Sdk() : nullptr;
    }

    std::unique_ptr<ServicesProcess> server;
};

} // namespace

TEST_F(AdScreens, BannerCountdownAndRewardedVideo)
{
    UserData::Init();
    ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
    // All three kinds of ad are awaited up front: the countdown refuses to start without an
    // interstitial, and the rewarded show needs a loaded video.
    ASSERT_TRUE(StepUntil([] { return NorakitAd::IsBannerShowing() && NorakitAd::HasInterstitial() && NorakitAd::HasReward(); }));
    engine->StepSeconds(1);
    Keep("ad_banner");

    // The countdown is shown whatever the time cap says while the cash feature is on.
    QuillonPPCardHandler::SetConfigCode(0);
    ASSERT_TRUE(UIShowingIAd::ShowAd("PassLevel"));
    // At 0.4 seconds the countdown is in its second third, between about 0.33 and 0.67, so it
    // reads 2.
    engine->StepSeconds(0.4f);
    ASSERT_TRUE(UIShowingIAd::IsEnabled());
    EXPECT_EQ(std::string(UIShowingIAd::I()->m_countText->GetText()), "2");
    Keep("ad_countdown");
    // The remainder of the countdown runs during this wait, since the page shows the ad only after
    // a full second.
    ASSERT_TRUE(StepUntil([] { return Mediation()->ShowingAd() != nullptr; }));
    engine->StepSeconds(0.5f);
    Keep("ad_interstitial");
    ASSERT_TRUE(StepUntil([] { return Mediation()->ShowingAd()->CanClose(); }));
    ASSERT_TRUE(Mediation()->ShowingAd()->Close());
    ASSERT_TRUE(StepUntil([] { return !UIShowingIAd::IsEnabled(); }));

    // This starts false and turns true only on a successful result, so a callback with false would
    // leave the last wait to time out and fail.
    bool rewarded = false;
    ASSERT_NE(GameManager::I(), nullptr);
    ASSERT_TRUE(GameManager::I()->ShowPPVideoAds("Merge", [&](bool success) { rewarded = success; }));
    ASSERT_TRUE(StepUntil([] { return Mediation()->ShowingAd() != nullptr; }));
    // Three seconds into an eight second creative the video is still playing, so the picture shows
    // it before its end.
    engine->StepSeconds(3);
    Keep("ad_rewarded");
    ASSERT_TRUE(StepUntil([] { return Mediation()->ShowingAd()->IsRewardEarned(); }));
    ASSERT_TRUE(Mediation()->ShowingAd()->Close());
    ASSERT_TRUE(StepUntil([&] { return rewarded; }));
}

TEST_F(AdScreens, AutoplayWaitsThroughAnInterstitialAndWatchesARewardedVideoToTheEnd)
{
    UserData::Init();
    ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
    // The player lives in the persistent scene, so it does not depend on the game scene loaded
    // above.
    GameObject::Create("Player", SceneManager::PersistentScene())->AddComponent<Autoplay>();
    ASSERT_TRUE(StepUntil([] { return NorakitAd::HasInterstitial() && NorakitAd::HasReward(); }));
    // The helper's counters run on across shows, so the test compares two snapshots and not
    // absolute values.
    const WzNorakitHelper::Counters before = WzNorakitHelper::Instance().GetCounters();

    QuillonPPCardHandler::SetConfigCode(0);
    ASSERT_TRUE(UIShowingIAd::ShowAd("PassLevel"));
    ASSERT_TRUE(StepUntil([] { return Mediation()->ShowingAd() != nullptr; }));
    const double shownAt = Clock::UnscaledTime();
    // The player's taps close it, no sooner than it can be closed.
    ASSERT_TRUE(StepUntil([] { return Mediation()->ShowingAd() == nullptr; }));
    EXPECT_GE(Clock::UnscaledTime() - shownAt, MediationSdk::INTERSTITIAL_CLOSE_DELAY);
    ASSERT_TRUE(StepUntil([] { return !UIShowingIAd::IsEnabled(); }));

    // The rewarded show below needs a loaded video, so readiness is checked again after the time
    // the interstitial took.
    ASSERT_TRUE(StepUntil([] { return NorakitAd::HasReward(); }));
    std::vector<bool> results;
    ASSERT_TRUE(GameManager::I()->ShowPPVideoAds("Merge", [&](bool success) { results.push_back(success); }));
    ASSERT_TRUE(StepUntil([] { return Mediation()->ShowingAd() != nullptr; }));
    ASSERT_TRUE(StepUntil([&] { return !results.empty(); }));
    // A false entry would mean that the player closed the video before the reward was earned, and
    // a second entry that the result was reported twice.
    EXPECT_EQ(results, std::vector<bool> { true }) << "watched to the end before closing";
    const WzNorakitHelper::Counters after = WzNorakitHelper::Instance().GetCounters();
    EXPECT_EQ(after.interstitialsShown - before.interstitialsShown, 1);
    EXPECT_EQ(after.rewardedStarted - before.rewardedStarted, 1);
    EXPECT_EQ(after.rewardedCompleted - before.rewardedCompleted, 1);
}

TEST_F(AdScreens, AutoplayWaitsForTheRewardOfAWatchedVideoInsteadOfDecliningTheOffer)
{
    UserData::Init();
    UserData::RemoveFreeCollectNumber();
    UserData::RemoveFreeCollectNumber();
    ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
    GameObject::Create("Player", SceneManager::PersistentScene())->AddComponent<Autoplay>();
    ASSERT_TRUE(StepUntil([] { return NorakitAd::HasInterstitial() && NorakitAd::HasReward(); }));
    const WzNorakitHelper::Counters before = WzNorakitHelper::Instance().GetCounters();

    QuillonPPCardHandler::SetConfigCode(0);
    // The list of offers is static, so it is cleared before the offer and again at the end. The
    // size of one checked below then counts this offer alone.
    UIPPAdd::ClearOffers();
    ASSERT_NE(UIPPAdd::I(), nullptr);
    UIPPAdd::I()->ShowCollectPanel("PPBlock", CanShowResult::Success(PickCondition::ad, 60));
    ASSERT_TRUE(UIPPAdd::IsEnabled());
    // The rest depends on an offer tied to a video; without one, no ad would appear and the next
    // wait would run out.
    ASSERT_TRUE(UIPPAdd::I()->IsWithVideo());
    ASSERT_TRUE(StepUntil([] { return Mediation()->ShowingAd() != nullptr; }));
    // The player accepts the offer and watches the video without help from the test. The panel has
    // to stay open until the reward arrives, and its closing marks the end of the collection.
    ASSERT_TRUE(StepUntil([] { return !UIPPAdd::IsEnabled(); }));
    // Past the point where a declined offer would have opened the countdown and its interstitial.
    engine->StepSeconds(3);

    ASSERT_EQ(UIPPAdd::Offers().size(), 1u);
    EXPECT_TRUE(UIPPAdd::Offers()[0].collected);
    const WzNorakitHelper::Counters after = WzNorakitHelper::Instance().GetCounters();
    EXPECT_EQ(after.rewardedCompleted - before.rewardedCompleted, 1);
    EXPECT_EQ(after.interstitialsShown - before.interstitialsShown, 0) << "the offer was not declined";
    EXPECT_FALSE(UIShowingIAd::IsEnabled());
    // The balance equals the 60 offered, so the reward was credited exactly once; a double grant
    // would give 120. The achievement manager's cash has to agree with the user data.
    EXPECT_EQ(UserData::GetUSD(), 60);
    EXPECT_EQ(UserData::GetUSD(), QoAchievementManager().GetCash());
    UIPPAdd::ClearOffers();
}
