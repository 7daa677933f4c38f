#include "tests/ads/AdsFixture.h"

#include "ads/NorakitAd.h"
#include "core/GameManager.h"

namespace {

class ServiceTroubleTest : public AdsFixture {
protected:
    // Requests the service has received and not answered with a success: still held, or given up by
    // the game's own time-out (which a loaded machine can reach while the frames below run).
    int Unanswered() const
    {
        // The admin answer can be slow while the service holds several answers; ask again then.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const nlohmann::json all = server->Requests();
            if (!all.is_object()) {
                continue;
            }
            int n = 0;
            for (const auto& request : all["requests"]) {
                n += request["status"].get<int>() != 200;
            }
            return n;
        }
        return -1;
    }
};

TEST_F(ServiceTroubleTest, ASlowServiceHoldsNoFrame)
{
    // Every answer waits a minute, longer than any run of this test; the frames below must run while
    // the requests are still unanswered.
    for (const char* endpoint : { "/ads/fill", "/attribution/conversion", "/remote-config", "/logstores/sdklog/track" }) {
        ASSERT_TRUE(server->SetFault(endpoint, { { "delay_ms", 60000 } }));
    }
    WzAdsHandler::Instance();
    Frames(1);
    // A fill and the attribution request go out (the mediation layer loads one at a time) from the
    // SDK's worker threads, however long a loaded machine takes to run them; frames go on meanwhile.
    ASSERT_TRUE(RunUntil([&] { return Unanswered() >= 2; }));
    Norakit::Instance()->Log("during_the_wait");
    // Ten seconds of frames, with the first upload among them.
    Frames(600);
    EXPECT_GE(Unanswered(), 2) << "the frames ran while the answers were held";
    EXPECT_FALSE(NorakitAd::HasReward());
    std::vector<bool> results;
    GameObject* object = GameObject::Create("GameManager", SceneManager::PersistentScene());
    EXPECT_FALSE(object->AddComponent<GameManager>()->ShowVideoAds(-1, -1, [&](bool r) { results.push_back(r); }));
    EXPECT_TRUE(results.empty());
}

TEST_F(ServiceTroubleTest, RecordsWaitWhileTheLogServiceIsDownAndGoOutWhenItReturns)
{
    ASSERT_TRUE(server->SetFault("/logstores/sdklog/track", { { "drop", true } }));
    Norakit* sdk = StartSdk();
    for (int i = 0; i < 150; ++i) {
        sdk->Log("played", { { "n", std::to_string(i) } });
    }
    ASSERT_TRUE(RunUntil([&] { return sdk->Analytics().GetCounters().batchesFailed >= 2; }));
    EXPECT_EQ(sdk->Analytics().GetCounters().uploaded, 0);
    EXPECT_GE(sdk->Analytics().QueueSize(), 150u);
    ASSERT_TRUE(server->ClearFaults());
    ASSERT_TRUE(RunUntil([&] { return sdk->Analytics().QueueSize() == 0 && !sdk->Analytics().IsSending(); }));
    // Every record made it, once.
    const auto counters = sdk->Analytics().GetCounters();
    EXPECT_EQ(counters.uploaded, counters.recorded);
    EXPECT_EQ(StoredCount("played"), 150);
    std::set<std::string> indexes;
    for (const auto& record : StoredEvents()) {
        EXPECT_TRUE(indexes.insert(record["logIndex"].get<std::string>()).second) << "a record went out twice";
    }
}

TEST_F(ServiceTroubleTest, WithNoNetworkNothingLoadsOrUploadsUntilItComesBack)
{
    DeviceInfo::OverrideNetworkState("none");
    Norakit* sdk = StartSdk();
    Frames(35 * 60);
    EXPECT_FALSE(NorakitAd::HasReward());
    EXPECT_TRUE(server->Requests("/ads/fill")["requests"].empty());
    EXPECT_TRUE(server->Requests("/logstores/sdklog/track")["requests"].empty());
    EXPECT_GE(sdk->Analytics().QueueSize(), 2u);
    DeviceInfo::OverrideNetworkState("4g");
    ASSERT_TRUE(RunUntil([&] { return NorakitAd::HasReward() && sdk->Analytics().GetCounters().uploaded >= 2; }));
}

} // namespace
