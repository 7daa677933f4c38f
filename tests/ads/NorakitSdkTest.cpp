/*
 * Exercises the SDK as a whole: StartSdk reads the configuration and starts it, and stepped frames
 * then carry attribution, ad loads and log uploads to the loopback server. A test sets the
 * server's answers and the configuration file before the start, since the SDK begins asking right
 * away. Results are read both in the process and from what the server received. RunUntil awaits
 * things that should happen, and fixed frame counts show that something does not.
 */
#include "tests/ads/AdsFixture.h"

#include "ads/NorakitAd.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/MediationSdk.h"

namespace {

class NorakitSdkTest : public AdsFixture { };

TEST_F(NorakitSdkTest, StartRecordsGameStartAndAHeartbeatAndUploadsThemNoSoonerThanThreeSeconds)
{
    Norakit* sdk = StartSdk();
    ASSERT_NE(sdk, nullptr);
    ASSERT_TRUE(sdk->IsInitialized());
    // With the frame from StartSdk this makes 171 frames, or 2.85 s, just short of the
    // three-second countdown.
    Frames(170);
    EXPECT_TRUE(server->Requests(NorakitAnalytics::LOG_PATH)["requests"].empty());
    ASSERT_TRUE(RunUntil([&] { return StoredCount("game_start") == 1 && StoredCount("heartbeat") == 1; }));
    const nlohmann::json events = StoredEvents();
    // Searched by name, so the test does not depend on the order of game_start and heartbeat.
    const auto start = std::find_if(events.begin(), events.end(), [](const auto& e) { return e["ev"] == "game_start"; });
    // The parameters are JSON text inside the record, so they need a second parse.
    const nlohmann::json value = nlohmann::json::parse((*start)["value"].get<std::string>());
    EXPECT_EQ(value["version"], "v0.2.2");
    EXPECT_EQ(value["debug"], "True");
    EXPECT_EQ(value["channel"], "test");
    // An unset adtag is still sent as an empty string, while band is left out altogether.
    EXPECT_EQ(value["adtag"], "");
    EXPECT_EQ(value["attr_name"], AttributionSdk::NAME);
    EXPECT_EQ(value["mediation_version"], MediationSdk::VERSION);
    EXPECT_FALSE(value.contains("band"));
    EXPECT_EQ((*start)["gameName"], "frandle-test");
    EXPECT_EQ((*start)["deviceId"], DeviceInfo::DeviceId());
}

TEST_F(NorakitSdkTest, OrganicAttributionIsHandedOverOnceWithNoCampaign)
{
    Norakit* sdk = StartSdk();
    std::vector<AttributionInfo> heard;
    sdk->SetAttributionInfoListener([&](const AttributionInfo& info) { heard.push_back(info); });
    ASSERT_TRUE(RunUntil([&] { return !heard.empty(); }));
    EXPECT_EQ(heard[0].network, "Organic");
    EXPECT_EQ(heard[0].createive, "");
    EXPECT_EQ(heard[0].campaign, "");
    // A later listener (and the data a second time) hands nothing over again.
    sdk->SetAttributionInfoListener([&](const AttributionInfo& info) { heard.push_back(info); });
    // Different data on purpose: if it were accepted, the stored event would name x instead of
    // Organic.
    sdk->OnConversionData(R"({"af_status":"Non-organic","media_source":"x"})");
    // A few frames give a delayed hand-over the chance to show up before the count is checked.
    Frames(5);
    EXPECT_EQ(heard.size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return StoredCount("attr_on") == 1; }));
    for (const auto& record : StoredEvents()) {
        if (record["ev"] == "attr_on") {
            const nlohmann::json value = nlohmann::json::parse(record["value"].get<std::string>());
            EXPECT_EQ(value["network"], "Organic");
            // The two empty values are treated differently: campaign is left out, createive is
            // sent empty.
            EXPECT_FALSE(value.contains("campaign"));
            EXPECT_EQ(value["createive"], "");
        }
    }
}

TEST_F(NorakitSdkTest, NonOrganicAttributionStartsTheCashOutSdkWithTheNetworkAsChannel)
{
    // Has to be in place before the start, because the SDK asks for this device's attribution by
    // itself.
    ASSERT_TRUE(Admin("/admin/attribution", { { "device", DeviceInfo::DeviceId() }, { "af_status", "Non-organic" }, { "media_source", "net_a" },
                                                { "campaign", "spring" }, { "af_siteId", "site-9" } }));
    Norakit* sdk = StartSdk();
    // The host's start-up step registers its attribution listener, as the ad policy's first frame does.
    WzNorakitHelper::Instance().StartUp();
    // Attribution and the cash-out SDK become ready at different times, so both are awaited.
    // ResetProcess cleared the instance, so one found here was made in this test.
    ASSERT_TRUE(RunUntil([&] { return sdk->GetAttributionInfo().has_value() && QoSdk::instance && QoSdk::instance->hasInit; }));
    EXPECT_EQ(sdk->GetAttributionInfo()->network, "net_a");
    EXPECT_EQ(sdk->GetAttributionInfo()->campaign, "spring");
    EXPECT_EQ(sdk->GetAttributionInfo()->adgroup, "site-9");
    EXPECT_EQ(QoSdk::GetInitInfo().channel, "net_a");
    EXPECT_EQ(QoSdk::GetInitInfo().gameId, "frandle-test");
    EXPECT_EQ(QoSdk::GetInitInfo().gameVersion, "gameversion");
    EXPECT_EQ(QoSdk::GetInitInfo().deviceId, DeviceInfo::DeviceId());
    ASSERT_TRUE(RunUntil([&] { return StoredCount("attr_on") == 1; }));
    // The cash-out SDK's own events reach the log through the host's forwarder.
    ASSERT_TRUE(RunUntil([&] { return StoredCount("qo_open") == 1; }));
}

TEST_F(NorakitSdkTest, WithoutAMediationAppIdNoAdLoadsAndNoAdEventIsRecorded)
{
    // The null stays in the file and counts as no app id; it does not make the configuration
    // unusable as a wrong type would.
    WriteConfig(DevConfig({ { "androidMediationAppid", nullptr } }));
    Norakit* sdk = StartSdk();
    ASSERT_TRUE(sdk->IsInitialized());
    // Forty seconds covers the first load and the repeat after thirty.
    Frames(40 * 60);
    EXPECT_FALSE(NorakitAd::HasReward());
    EXPECT_FALSE(NorakitAd::HasInterstitial());
    EXPECT_TRUE(server->Requests("/ads/fill")["requests"].empty());
    // Waiting for game_start proves that the log works, so the missing ad events mean something.
    ASSERT_TRUE(RunUntil([&] { return StoredCount("game_start") == 1; }));
    for (const auto& record : StoredEvents()) {
        // Searching backwards from position 0 can match only at the start, so this tests for the
        // prefix.
        EXPECT_EQ(record["ev"].get<std::string>().rfind("ad_", 0), std::string::npos) << record.dump();
    }
}

TEST_F(NorakitSdkTest, AnUnusableConfigurationKeepsTheSdkOffAndRecordsQueued)
{
    WriteConfig(R"({"gameName": 7})");
    // The object exists even though it isn't initialized, so the host can keep calling Log on it.
    Norakit* sdk = StartSdk();
    EXPECT_FALSE(sdk->IsInitialized());
    sdk->Log("host_event");
    Frames(10 * 60);
    // Only the host's event is queued, so the SDK added no game_start of its own. Ten seconds is
    // well past the upload countdown.
    EXPECT_EQ(sdk->Analytics().QueueSize(), 1u);
    EXPECT_TRUE(server->Requests()["requests"].empty());
}

TEST_F(NorakitSdkTest, LoadsAllKindsAndLoadsAgainEveryThirtySecondsWhatDidNotFill)
{
    // Makes the reward placement come back empty while the other kinds fill.
    ASSERT_TRUE(Admin("/admin/ads", { { "placements", { { "rv-placement", false } } } }));
    StartSdk();
    ASSERT_TRUE(RunUntil([] { return NorakitAd::HasInterstitial(); }));
    EXPECT_FALSE(NorakitAd::HasReward());
    ASSERT_TRUE(RunUntil([&] { return NorakitAd::LoadingStatus()["reward"] == "FAILED"; }));
    const auto fills = [&] { return server->Requests("/ads/fill")["requests"].size(); };
    // Frames run faster than the fills come back over the wire, so on a busy machine the reward that
    // had nothing may already have been asked again (30 s of game time) before the banner is in.
    ASSERT_TRUE(RunUntil([&] { return fills() >= 3 && NorakitAd::LoadingStatus()["banner"] == "SUCCESS"; }));
    // Taken as a baseline and not assumed to be three, since the reward may have been asked for
    // twice by now.
    const size_t before = fills();
    const int64_t lastLoadAll = Norakit::Instance()->Mediation().lastTryLoadAllTs;
    const auto unixNow = [] { return Clock::UtcNow().ToUnixMilliseconds() / 1000; };
    // Counts from the last load the SDK noted, in whole seconds of game time, because a repeat may
    // already have moved it and a fixed number of frames would miss the interval.
    while (unixNow() - lastLoadAll < MediationAdapter::LOAD_AD_INTERVAL) {
        Frames(1);
    }
    EXPECT_EQ(fills(), before) << "nothing is loaded again within the interval";
    // Null lifts the block set at the start, so the next repeat can fill the reward.
    ASSERT_TRUE(Admin("/admin/ads", { { "placements", { { "rv-placement", nullptr } } } }));
    // The fill is ready on the worker thread first; the status follows on the main thread.
    ASSERT_TRUE(RunUntil([] { return NorakitAd::HasReward() && NorakitAd::LoadingStatus()["reward"] == "SUCCESS"; }));
    EXPECT_EQ(fills(), before + 1) << "only the kind that had nothing is loaded again";
    // At least one failure for the reward, and at least two loads that succeeded.
    ASSERT_TRUE(RunUntil([&] { return StoredCount("ad_load_fail") >= 1 && StoredCount("ad_load") >= 2; }));
}

TEST_F(NorakitSdkTest, ASecondSdkObjectDestroysItself)
{
    Norakit* sdk = StartSdk();
    GameObject* second = GameObject::Create("Another", SceneManager::PersistentScene());
    second->AddComponent<Norakit>();
    // Two frames let the new component start and its destruction take effect before the objects
    // are counted.
    Frames(2);
    // The first object stays the instance, so pointers held by callers remain good.
    EXPECT_EQ(Norakit::Instance(), sdk);
    EXPECT_EQ(SceneManager::FindObjectsOfType<Norakit>().size(), 1u);
}

} // namespace
