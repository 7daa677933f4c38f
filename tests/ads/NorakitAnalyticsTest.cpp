/*
 * Drives the analytics queue without the SDK around it: the fixture steps it once a frame with
 * install facts and a reachability flag that a test can change. Records go from Add into the
 * queue, leave it in batches of up to 100, and are checked in the server's request list and stored
 * events. Waiting is measured in frame time, while results of an upload are awaited with RunUntil.
 * The batch body is also compared, without a server, with a reference built by the JSON library.
 */
#include "tests/ads/AdsFixture.h"

#include "ads/NorakitAnalytics.h"
#include "ads/StaticInfo.h"

namespace {

class NorakitAnalyticsTest : public AdsFixture {
protected:
    void SetUp() override
    {
        AdsFixture::SetUp();
        // The address is known only once the base SetUp has started the server.
        analytics.SetEndpoint(server->Url() + NorakitAnalytics::LOG_PATH);
        info.gameName = "frandle-test";
        info.deviceid = "device-1";
        info.pn = "com.frandle.test";
        info.sessionId = "device-1_1_7";
        // The lambda reads info and reachable through this on each frame, so a change made by a
        // test takes effect at the next step.
        m_app.AddPhaseCallback(Application::Phase::Input, [this] { analytics.Step(Clock::UnscaledDeltaTime(), info, reachable); });
    }
    void Add(int n)
    {
        for (int i = 0; i < n; ++i) {
            analytics.Add(NorakitLogItem("test_event", { { "i", std::to_string(i) } }));
        }
    }
    int Stored() const { return static_cast<int>(StoredEvents().size()); }

    NorakitAnalytics analytics;
    StaticInfo info;
    bool reachable { true };
};

TEST_F(NorakitAnalyticsTest, TheQueueHoldsAThousandAndDropsTheNext)
{
    reachable = false;
    Add(1000);
    // A full queue refuses the new record and keeps the old ones: the 1001st is counted as dropped
    // and Add returns false.
    EXPECT_FALSE(analytics.Add(NorakitLogItem("one_more", {})));
    EXPECT_EQ(analytics.QueueSize(), 1000u);
    EXPECT_EQ(analytics.GetCounters().dropped, 1);
    // Unreachable: nothing goes out, however long it waits.
    Frames(20 * 60);
    // Twenty seconds is far beyond the three-second countdown, so only the flag can have held the
    // records back.
    EXPECT_EQ(analytics.QueueSize(), 1000u);
    EXPECT_EQ(analytics.GetCounters().batchesSent, 0);
}

TEST_F(NorakitAnalyticsTest, FirstBatchAfterThreeSecondsThenBackToBackWhileRecordsWait)
{
    // 250 records make batches of 100, 100 and 50, which is why three are expected at the end.
    Add(250);
    // 2.9 s of frames: still counting down.
    Frames(174);
    EXPECT_FALSE(analytics.IsSending());
    EXPECT_EQ(analytics.QueueSize(), 250u);
    ASSERT_TRUE(RunUntil([&] { return analytics.IsSending(); }));
    // Records leave the queue when their batch is sent, not when the upload is confirmed: 250 -
    // 100 = 150.
    EXPECT_EQ(analytics.QueueSize(), 150u) << "one batch of 100";
    // RunUntil stops in the frame that counts the upload, which is the only chance to see the gap
    // before the next batch.
    ASSERT_TRUE(RunUntil([&] { return analytics.GetCounters().uploaded == 100; }));
    EXPECT_FALSE(analytics.IsSending());
    // The countdown is not restarted after a success; it stays below zero, so the next step can
    // send at once.
    EXPECT_LT(analytics.Countdown(), 0);
    Frames(1);
    EXPECT_TRUE(analytics.IsSending()) << "the next batch goes out on the following frame";
    ASSERT_TRUE(RunUntil([&] { return analytics.GetCounters().uploaded == 250; }));
    EXPECT_EQ(Stored(), 250);
    EXPECT_EQ(analytics.GetCounters().batchesSent, 3);
}

// The body is written by hand for speed; a document built of the records with the facts set on
// each, dumped by the JSON library, is what it must match byte for byte.
TEST(NorakitBatchBody, MatchesTheDocumentOfTheRecordsWithTheFactsMerged)
{
    // The facts hold a quote, a two-byte character and a newline because they need escaping or
    // care just as the records do. Facts not set here keep their defaults.
    StaticInfo info;
    info.gameName = "frandle";
    info.deviceid = "device-\"1\"";
    info.pn = "com.frandle.test";
    info.uid = "u\xC3\xA9";
    info.sessionId = "s\n1";
    // The JSON library keeps object keys sorted, so the hand-written body has to merge facts and
    // record entries in key order. A fact that isn't empty overwrites an entry of the same name,
    // and an empty one leaves it alone.
    auto reference = [&](const std::vector<NorakitLogItem>& records) {
        nlohmann::json logs = nlohmann::json::array();
        for (const NorakitLogItem& record : records) {
            nlohmann::json map(record.Data());
            for (const auto& [key, value] : { std::pair<const char*, const std::string*> { "gameName", &info.gameName },
                     { "deviceId", &info.deviceid }, { "package", &info.pn }, { "platform", &info.platform },
                     { "idfa", &info.idfa }, { "uid", &info.uid }, { "idfv", &info.idfv }, { "androidId", &info.android_id },
                     { "attrid", &info.attrid }, { "sessionId", &info.sessionId } }) {
                if (!value->empty()) {
                    map[key] = *value;
                }
            }
            logs.push_back(std::move(map));
        }
        nlohmann::json body;
        body["__logs__"] = std::move(logs);
        // Invalid UTF-8 is replaced with U+FFFD; by default dump would throw on it. The -1 gives
        // compact output without line breaks.
        return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    const struct {
        const char* name;
        NorakitLogItem::Params params;
    } cases[] = {
        { "plain", { { "i", "0" } } },
        { "names around the facts'", { { "aaa", "1" }, { "deviceIc", "2" }, { "gz", "3" }, { "pb", "4" }, { "zzz", "5" } } },
        { "a fact replaces an entry", { { "deviceId", "mine" }, { "idfa", "kept: the fact is empty" } } },
        { "escapes", { { "quote\"key", "back\\slash \b\f\n\r\t \x01\x1f \x7f /" } } },
        { "unicode", { { "k", "\xE2\x82\xAC \xF0\x9F\x8E\xB2 \xE4\xB8\xAD" } } },
        { "not UTF-8", { { "k", "bad \xC3 \xFF \xED\xA0\x80 end" }, { "bad\xE2\x82", "v" } } },
    };
    std::vector<NorakitLogItem> all;
    for (const auto& c : cases) {
        const std::vector<NorakitLogItem> one { NorakitLogItem("ev", c.params) };
        // One record at a time, so that a mismatch names its case; the joined batch further down
        // covers the separators between records.
        EXPECT_EQ(NorakitAnalytics::BuildBatchBody(one, info), reference(one)) << c.name;
        all.push_back(one[0]);
    }
    EXPECT_EQ(NorakitAnalytics::BuildBatchBody(all, info), reference(all));
    // No records must still give a complete document, {"__logs__":[]}.
    EXPECT_EQ(NorakitAnalytics::BuildBatchBody({ }, info), reference({ }));
}

TEST_F(NorakitAnalyticsTest, BatchCarriesTheLogHeadersAndTheInstallFacts)
{
    Add(2);
    ASSERT_TRUE(RunUntil([&] { return analytics.GetCounters().uploaded == 2; }));
    const nlohmann::json requests = server->Requests(NorakitAnalytics::LOG_PATH)["requests"];
    // Two records travel in one request, not one each.
    ASSERT_EQ(requests.size(), 1u);
    const nlohmann::json& headers = requests[0]["headers"];
    EXPECT_EQ(headers["x-log-apiversion"], "0.6.0");
    EXPECT_EQ(headers["content-type"], "application/json;charset=utf-8");
    // The size is that of the body in bytes, sent as text.
    EXPECT_EQ(headers["x-log-bodyrawsize"], std::to_string(requests[0]["body"].get<std::string>().size()));
    const nlohmann::json events = StoredEvents();
    EXPECT_EQ(events[0]["ev"], "test_event");
    // The event's parameters are JSON text inside a string field, not fields of the record itself.
    EXPECT_EQ(events[0]["value"], R"({"i":"0"})");
    EXPECT_EQ(events[0]["deviceId"], "device-1");
    EXPECT_EQ(events[0]["package"], "com.frandle.test");
    EXPECT_EQ(events[0]["platform"], "android");
    EXPECT_FALSE(events[0].contains("idfa")) << "empty facts are left out";
    // The index is a running number kept as text. Only the step of one is checked, so the test
    // does not depend on how many records were made before.
    EXPECT_EQ(events[1]["logIndex"].get<std::string>(), std::to_string(std::stoi(events[0]["logIndex"].get<std::string>()) + 1));
}

TEST_F(NorakitAnalyticsTest, AFailingServiceGetsThreeAttemptsFiveSecondsApartAndTheRecordsWait)
{
    ASSERT_TRUE(server->SetFault(NorakitAnalytics::LOG_PATH, { { "status", 500 } }));
    Add(30);
    // One failed batch stands for all three attempts, not for each of them.
    ASSERT_TRUE(RunUntil([&] { return analytics.GetCounters().batchesFailed == 1; }));
    const nlohmann::json requests = server->Requests(NorakitAnalytics::LOG_PATH)["requests"];
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(analytics.QueueSize(), 30u) << "a failed batch goes back to the queue";
    EXPECT_EQ(analytics.GetCounters().uploaded, 0);

    ASSERT_TRUE(server->ClearFaults());
    ASSERT_TRUE(RunUntil([&] { return analytics.GetCounters().uploaded == 30; }));
    // Exactly 30 stored records show that the retries neither lost nor doubled any.
    EXPECT_EQ(Stored(), 30);
    EXPECT_EQ(analytics.QueueSize(), 0u);
}

TEST_F(NorakitAnalyticsTest, AttemptsAreFiveSecondsOfFrameTimeApart)
{
    // A different fault from the status 500 above, so the attempt count is checked for a second
    // kind of failure.
    ASSERT_TRUE(server->SetFault(NorakitAnalytics::LOG_PATH, { { "drop", true } }));
    Add(1);
    ASSERT_TRUE(RunUntil([&] { return analytics.IsSending(); }));
    // Taken as sending begins, so the second request may come no sooner than one interval later,
    // and the batch may fail no sooner than two: 5 s and 10 s.
    const double start = Clock::UnscaledTime();
    ASSERT_TRUE(RunUntil([&] { return server->Requests(NorakitAnalytics::LOG_PATH)["requests"].size() == 2; }));
    // Only a lower bound, since frames keep running while a request is on the wire.
    EXPECT_GE(Clock::UnscaledTime() - start, NorakitAnalytics::ATTEMPT_INTERVAL);
    ASSERT_TRUE(RunUntil([&] { return analytics.GetCounters().batchesFailed == 1; }));
    EXPECT_GE(Clock::UnscaledTime() - start, 2 * NorakitAnalytics::ATTEMPT_INTERVAL);
    EXPECT_EQ(server->Requests(NorakitAnalytics::LOG_PATH)["requests"].size(), 3u);
}

} // namespace
