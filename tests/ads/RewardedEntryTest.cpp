/*
 * Drives rewarded videos from the game manager's show calls, through the ad handler and the
 * mediation SDK, to the caller's callback. Showing and closing are separate from the result: a
 * test waits for the ad on screen, closes it either after the reward is earned or early, and then
 * steps frames until the callback has run. Extra frames after that give a second, unwanted call
 * time to appear.
 */
#include "tests/ads/AdsFixture.h"

#include "ads/NorakitAd.h"
#include "core/GameManager.h"
#include "platform/sdk/MediationAdView.h"
#include "platform/sdk/MediationSdk.h"

namespace {

// The rewarded entry of the game manager over the whole ads stack and the real ad service.
class RewardedEntryTest : public AdsFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because Admin needs its server. The creative length is then
        // set before the ad handler exists, so the first video loaded already runs for 1.5
        // seconds.
        AdsFixture::SetUp();
        ASSERT_TRUE(Admin("/admin/ads", { { "creative_seconds", 1.5 } }));
        GameObject* object = GameObject::Create("GameManager", SceneManager::PersistentScene());
        // The manager sits in the persistent scene, so the pointer stays valid when a test loads
        // another scene.
        manager = object->AddComponent<GameManager>();
        WzAdsHandler::Instance();
        Frames(1);
        ASSERT_TRUE(RunUntil([] { return NorakitAd::HasReward(); }));
    }
    MediationSdk& Mediation() { return *Norakit::Instance()->Mediation().Sdk(); }
    // Watches the rewarded ad on screen to its end, then closes it.
    void WatchToTheEnd()
    {
        // The steps depend on each other: there is no ad to ask about its reward until one is
        // showing, and closing it before the reward is earned would produce a false result instead
        // of a true one.
        ASSERT_TRUE(RunUntil([&] { return Mediation().ShowingAd() != nullptr; }));
        ASSERT_TRUE(RunUntil([&] { return Mediation().ShowingAd()->IsRewardEarned(); }));
        ASSERT_TRUE(Mediation().ShowingAd()->Close());
    }

    GameManager* manager { nullptr };
};

TEST_F(RewardedEntryTest, AWatchedVideoCallsBackOnceWithSuccessNoSoonerThanATenthAfterTheEnd)
{
    std::vector<bool> results;
    double finishedAt = -1;
    double calledAt = -1;
    ASSERT_TRUE(manager->ShowPPVideoAds("Merge", [&](bool success) {
        results.push_back(success);
        calledAt = Clock::GameTime();
    }));
    EXPECT_TRUE(manager->IsShowingAds());
    WatchToTheEnd();
    ASSERT_TRUE(RunUntil([&] {
        // The wait condition doubles as a probe. It notes the game time at the first poll where
        // the handler reports the video finished, and the callback notes its own time, so the
        // difference covers the delay between them.
        if (finishedAt < 0 && WzAdsHandler::Instance()->IsRewaredVideoFinished()) {
            finishedAt = Clock::GameTime();
        }
        return !results.empty();
    }));
    EXPECT_EQ(results, std::vector<bool> { true });
    // The small tolerance absorbs rounding in the subtraction of two clock readings.
    EXPECT_GE(calledAt - finishedAt, WzGameManager::REWARD_DELAY - 1e-6);
    Frames(120);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_FALSE(manager->IsShowingAds());
    EXPECT_EQ(WzNorakitHelper::Instance().GetCounters().rewardedCompleted, 1);
    // The event name reached the SDK unchanged as the placement name.
    ASSERT_TRUE(RunUntil([&] { return StoredCount("ad_show") >= 1; }));
    EXPECT_EQ(Norakit::Instance()->Mediation().reward.mediationListener.adEntry, "Merge");
}

TEST_F(RewardedEntryTest, DuplicatedLateOrPostReloadCallbacksStillGrantExactlyOnce)
{
    SceneManager::Register("Reloaded", [](Scene&) { });
    // The last entry combines all three kinds of misbehaviour, so they are also tested together.
    for (const char* quirk : { "duplicate", "late:45", "after-reload", "duplicate,late:10,after-reload" }) {
        std::string error;
        Mediation().SetQuirks(*MediationQuirks::Parse(quirk, error));
        ASSERT_TRUE(RunUntil([] { return NorakitAd::HasReward(); })) << quirk;
        std::vector<bool> results;
        // The counter keeps growing across the passes of this loop, so each pass compares against
        // its own starting value.
        const int completedBefore = static_cast<int>(WzNorakitHelper::Instance().GetCounters().rewardedCompleted);
        ASSERT_TRUE(manager->ShowPPVideoAds("FreePP", [&](bool success) { results.push_back(success); })) << quirk;
        WatchToTheEnd();
        if (std::string(quirk).find("after-reload") != std::string::npos) {
            // Under this quirk the SDK holds its callbacks back until a scene load. A second of
            // frames shows that nothing arrives early, and loading the empty scene then releases
            // them.
            Frames(60);
            EXPECT_TRUE(results.empty()) << quirk << ": nothing is heard before the reload";
            SceneManager::LoadScene("Reloaded");
        }
        ASSERT_TRUE(RunUntil([&] { return !results.empty(); })) << quirk;
        Frames(120);
        EXPECT_EQ(results, std::vector<bool> { true }) << quirk;
        EXPECT_EQ(WzNorakitHelper::Instance().GetCounters().rewardedCompleted - completedBefore, 1) << quirk;
    }
}

TEST_F(RewardedEntryTest, AVideoLeftEarlyCallsBackFalseAndNoVideoCallsBackNever)
{
    std::vector<bool> results;
    ASSERT_TRUE(manager->ShowVideoAds(3, 7, [&](bool success) { results.push_back(success); }));
    EXPECT_EQ(WzAdsHandler::RewardedVideoName, "Earnedx2Coins");
    EXPECT_EQ(manager->VideoAdsExtraData(), 7);
    ASSERT_TRUE(RunUntil([&] { return Mediation().ShowingAd() != nullptr; }));
    // The load after the close finds nothing.
    ASSERT_TRUE(Admin("/admin/ads", { { "fill_rate", 0 } }));
    // Ten frames are about 0.17 seconds, far short of the 1.5 second creative, so the close comes
    // before any reward is earned.
    Frames(10);
    ASSERT_TRUE(Mediation().ShowingAd()->Close());
    ASSERT_TRUE(RunUntil([&] { return !results.empty(); }));
    EXPECT_EQ(results, std::vector<bool> { false });

    std::vector<std::string> popups;
    GameManager::showTextPopup = [&](std::string_view text, std::string_view) { popups.emplace_back(text); };
    // The used creative is gone and no new one fills.
    ASSERT_TRUE(RunUntil([] { return NorakitAd::LoadingStatus()["reward"] != "LOADING"; }));
    EXPECT_FALSE(manager->ShowVideoAds(-1, -1, [&](bool success) { results.push_back(success); }));
    EXPECT_EQ(popups, std::vector<std::string> { GameManager::ADS_NOT_AVAILABLE });
    // The hook is static and its lambda refers to the local popups vector, so it has to be cleared
    // before this test returns.
    GameManager::showTextPopup = nullptr;
    Frames(30);
    // The count is still one: a refused show reports through its return value and the popup, and
    // leaves its callback uncalled.
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(RewardedEntryTest, ASecondVideoReplacesTheFirstCallback)
{
    int first = 0;
    int second = 0;
    ASSERT_TRUE(manager->ShowPPVideoAds("Merge", [&](bool) { ++first; }));
    // The second request arrives while the first video is under way and takes over the pending
    // callback. One video is watched, and its result goes to the second caller alone.
    manager->ShowVideoAds(-1, -1, [&](bool) { ++second; });
    WatchToTheEnd();
    ASSERT_TRUE(RunUntil([&] { return second == 1; }));
    Frames(30);
    EXPECT_EQ(first, 0);
}

} // namespace
