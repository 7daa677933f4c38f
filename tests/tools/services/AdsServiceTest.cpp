/*
 * Tests the reference server's ad, attribution, remote-config and event endpoints with HTTP
 * requests. Settings go in through the admin paths and their effect is read back from the
 * endpoints a client would call. SetUp resets the ad settings first, because the expected fill
 * order and default rate depend on it. The last test also runs the command-line tool against the
 * same server.
 */
#include "tests/tools/services/ServicesTestSupport.h"
#include "tests/data/ToolRun.h"

using namespace ServicesTesting;
using Json = nlohmann::json;

namespace {

class AdsServiceTest : public ServerSuite {
protected:
    void SetUp() override
    {
        ServerSuite::SetUp();
        ASSERT_EQ(Admin("/admin/ads", { { "reset", true } }).status, 200);
    }
    static Answer Admin(const std::string& path, const Json& body) { return Send(Server(), "POST", path, body.dump()); }
    // A wrong status is recorded but does not stop the test, and a body that is not JSON comes
    // back as a discarded value instead of throwing.
    static Json Get(const std::string& path, int expectedStatus = 200)
    {
        const Answer answer = Send(Server(), "GET", path, "");
        EXPECT_EQ(answer.status, expectedStatus) << path << ": " << answer.body << answer.error;
        return Json::parse(answer.body, nullptr, false);
    }
};

TEST_F(AdsServiceTest, FillRateSpreadsFillsEvenlyAndPlacementsOverrideIt)
{
    // The rate applies to placements without an entry of their own; false for "never" turns that
    // one off.
    ASSERT_EQ(Admin("/admin/ads", { { "fill_rate", 0.5 }, { "creative_seconds", 4.5 }, { "placements", { { "never", false } } } }).status, 200);
    std::vector<bool> fills;
    for (int i = 0; i < 6; ++i) {
        fills.push_back(Get("/ads/fill?kind=reward&placement=p1")["fill"].get<bool>());
    }
    // At 0.5 every second request fills, starting with a miss, as if 0.5 were added each time and
    // a fill given on reaching 1. Six requests thus give exactly three fills, with no chance
    // involved.
    EXPECT_EQ(fills, (std::vector<bool> { false, true, false, true, false, true }));
    const Json fill = Get("/ads/fill?kind=banner&placement=p1");
    // The first banner request may fall on a miss. At a rate of 0.5 the next one fills, so one
    // retry is enough.
    const Json any = fill["fill"].get<bool>() ? fill : Get("/ads/fill?kind=banner&placement=p1");
    EXPECT_DOUBLE_EQ(any["creative"]["seconds"].get<double>(), 4.5);
    EXPECT_EQ(any["creative"]["adsource_id"], "src-p1");

    // Three requests in a row, because at the general rate of 0.5 at least one of them would have
    // filled.
    for (int i = 0; i < 3; ++i) {
        const Json none = Get("/ads/fill?kind=reward&placement=never");
        EXPECT_FALSE(none["fill"].get<bool>());
        EXPECT_EQ(none["code"], "3001");
    }
    Get("/ads/fill?kind=video&placement=p1", 400);
    Get("/ads/fill?kind=reward", 400);
}

TEST_F(AdsServiceTest, AdminRefusesSettingsOutOfRangeAndKeepsThePrevious)
{
    // The last case pairs a valid fill_rate of 0 with a bad latency. If the valid half were
    // applied, the rate read below would be 0 instead of 1.0, so a request must be refused as a
    // whole.
    for (const Json& bad : { Json { { "fill_rate", 1.5 } }, Json { { "latency_ms", -1 } }, Json { { "creative_seconds", 0 } },
             Json { { "placements", { { "p", "yes" } } } }, Json { { "fill_rate", 0 }, { "latency_ms", "x" } } }) {
        EXPECT_EQ(Admin("/admin/ads", bad).status, 400) << bad.dump();
    }
    EXPECT_EQ(Get("/admin/ads")["fill_rate"], 1.0);
    EXPECT_TRUE(Get("/ads/fill?kind=reward&placement=p")["fill"].get<bool>());
}

TEST_F(AdsServiceTest, AttributionIsOrganicUnlessSetForTheDeviceOrForAll)
{
    EXPECT_EQ(Get("/attribution/conversion?device=d1")["af_status"], "Organic");
    ASSERT_EQ(Admin("/admin/attribution", { { "device", "d1" }, { "af_status", "Non-organic" }, { "media_source", "net_a" },
                                              { "campaign", "spring" }, { "af_siteId", "site-9" } })
                  .status,
        200);
    const Json d1 = Get("/attribution/conversion?device=d1");
    EXPECT_EQ(d1["af_status"], "Non-organic");
    EXPECT_EQ(d1["media_source"], "net_a");
    EXPECT_EQ(d1["campaign"], "spring");
    EXPECT_EQ(d1["af_siteId"], "site-9");
    // The setting for d1 must not leak to another device.
    EXPECT_EQ(Get("/attribution/conversion?device=d2")["af_status"], "Organic");
    // Without a device the setting applies to all, so d2, which has none of its own, now gets
    // net_b.
    ASSERT_EQ(Admin("/admin/attribution", { { "af_status", "Non-organic" }, { "media_source", "net_b" } }).status, 200);
    EXPECT_EQ(Get("/attribution/conversion?device=d2")["media_source"], "net_b");
    EXPECT_EQ(Admin("/admin/attribution", { { "af_status", "maybe" } }).status, 400);
    Get("/attribution/conversion", 400);
}

TEST_F(AdsServiceTest, RemoteValuesStartAtTheDevelopmentDefaultsAndChangeByKey)
{
    EXPECT_EQ(Get("/remote-config"), (Json { { "ad_on", "1" }, { "first_ad", "30" }, { "freq_ad", "30" } }));
    ASSERT_EQ(Admin("/admin/remote-config", { { "ad_on", "0" }, { "first_ad", "60" } }).status, 200);
    // A null removes the key. The other two keep the values from the call before, so updates merge
    // by key instead of replacing the whole set.
    ASSERT_EQ(Admin("/admin/remote-config", { { "freq_ad", nullptr } }).status, 200);
    EXPECT_EQ(Get("/remote-config"), (Json { { "ad_on", "0" }, { "first_ad", "60" } }));
    EXPECT_EQ(Admin("/admin/remote-config", { { "ad_on", Json::array() } }).status, 400);
}

TEST_F(AdsServiceTest, EveryNewEndpointTakesInjectedFaults)
{
    for (const char* path : { "/ads/fill?kind=reward&placement=p", "/attribution/conversion?device=d", "/remote-config" }) {
        // Faults are set by path without the query: "/ads/fill?kind=reward&placement=p" gives
        // "/ads/fill". Where there is no question mark, find returns npos and substr keeps the
        // whole path.
        const std::string endpoint = std::string(path).substr(0, std::string(path).find('?'));
        // A count of 1 is used up by the next request, so each fault must be gone before the
        // following one is set; the closing 200 confirms it for the last.
        ASSERT_TRUE(Server().SetFault(endpoint, { { "status", 503 }, { "count", 1 } })) << endpoint;
        EXPECT_EQ(Send(Server(), "GET", path, "").status, 503) << endpoint;
        ASSERT_TRUE(Server().SetFault(endpoint, { { "drop", true }, { "count", 1 } })) << endpoint;
        // A dropped connection brings no HTTP answer, which Send reports as status 0.
        EXPECT_EQ(Send(Server(), "GET", path, "").status, 0) << endpoint;
        ASSERT_TRUE(Server().SetFault(endpoint, { { "broken", true }, { "count", 1 } })) << endpoint;
        const Answer broken = Send(Server(), "GET", path, "");
        EXPECT_TRUE(Json::parse(broken.body, nullptr, false).is_discarded()) << endpoint << broken.body;
        EXPECT_EQ(Send(Server(), "GET", path, "").status, 200) << endpoint;
    }
}

TEST_F(AdsServiceTest, StoredEventsAreListedByAdminAndByTheTool)
{
    // The value field is JSON text inside a JSON string, so its quotes are escaped; the raw
    // literal passes those backslashes through unchanged.
    const std::string batch = R"({"__logs__":[{"value":"{}","ev":"game_start","clientTs":"1","logIndex":"0"},)"
                              R"({"value":"{\"passTime\":\"0\"}","ev":"heartbeat","clientTs":"1","logIndex":"1"}]})";
    // The size header has to carry the length of the body in bytes, so it is computed from the
    // batch.
    ASSERT_EQ(Send(Server(), "POST", "/logstores/sdklog/track", batch,
                  { { "x-log-apiversion", "0.6.0" }, { "x-log-bodyrawsize", std::to_string(batch.size()) } })
                  .status,
        200);
    const Json events = Get("/admin/events")["events"];
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["record"]["ev"], "heartbeat");

    const ToolRun all = ToolRun::Run("events dump --host " + ToolRun::Quote(Server().Url()));
    ASSERT_EQ(all.code, 0) << all.err;
    const Json dumped = Json::parse(all.out);
    ASSERT_EQ(dumped.size(), 2u);
    // The tool prints the bare records, while the admin answer wraps each one in a "record" field.
    EXPECT_EQ(dumped[0]["ev"], "game_start");
    const ToolRun some = ToolRun::Run("events dump --event heartbeat --host " + ToolRun::Quote(Server().Url()));
    ASSERT_EQ(some.code, 0) << some.err;
    EXPECT_EQ(Json::parse(some.out).size(), 1u);
    // Exit code 2 stands for a missing --host, and 1 for a server that cannot be reached.
    EXPECT_EQ(ToolRun::Run("events dump").code, 2);
    EXPECT_EQ(ToolRun::Run("events dump --host http://127.0.0.1:1").code, 1);
}

} // namespace
