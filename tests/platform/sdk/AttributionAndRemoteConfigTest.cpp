/*
 * Runs the attribution and remote config layers against the fixture's local server, whose answers
 * the tests set through admin calls before the layer asks. Results arrive asynchronously, so the
 * tests step frames until a condition holds. Values passed as defaults differ from those expected
 * of the service, which shows where a result came from.
 */
#include "tests/platform/sdk/SdkTestSupport.h"

#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/RemoteConfigSdk.h"

namespace {

using Json = nlohmann::json;

class AttributionTest : public SdkFixture {
protected:
    // The conversion text the service delivers to a fresh layer, and whether it came off the main thread.
    Json Conversion(bool& offMainThread)
    {
        // A new instance per call starts without an earlier answer, so a second call sees what the
        // server was told in between.
        AttributionSdk sdk;
        sdk.SetServiceHost(server->Url());
        sdk.Init("dev-key", "app", "InternalObject");
        std::mutex lock;
        std::string text;
        const auto main = std::this_thread::get_id();
        // Runs on another thread, so text and the flag are written under one lock. Whoever sees
        // text filled in also sees the flag that belongs to it.
        sdk.SetConversionListener([&](const std::string& data) {
            std::lock_guard guard(lock);
            text = data;
            offMainThread = std::this_thread::get_id() != main;
        });
        sdk.Start();
        EXPECT_TRUE(StepUntil([&] {
            std::lock_guard guard(lock);
            return !text.empty();
        }));
        std::lock_guard guard(lock);
        // With exceptions turned off, text that is not JSON gives a discarded value instead of a
        // throw.
        return Json::parse(text, nullptr, false);
    }
};

TEST_F(AttributionTest, OrganicByDefaultAndNonOrganicForTheConfiguredDevice)
{
    bool offMain = false;
    EXPECT_EQ(Conversion(offMain)["af_status"], "Organic");
    EXPECT_TRUE(offMain);
    ASSERT_TRUE(Admin("/admin/attribution", { { "device", DeviceInfo::DeviceId() }, { "af_status", "Non-organic" }, { "media_source", "net_a" },
                                                { "campaign", "c1" }, { "af_siteId", "s1" } }));
    const Json data = Conversion(offMain);
    EXPECT_EQ(data["af_status"], "Non-organic");
    EXPECT_EQ(data["media_source"], "net_a");
    EXPECT_EQ(data["af_siteId"], "s1");
}

TEST_F(AttributionTest, OwnDeviceIdIsKeptAcrossInstances)
{
    const std::string first = AttributionSdk().GetDeviceId();
    EXPECT_EQ(first.size(), 32u);
    // Both objects are temporaries, so the id must be kept outside the instance. It is also
    // separate from the id of DeviceInfo.
    EXPECT_EQ(AttributionSdk().GetDeviceId(), first);
    EXPECT_NE(first, DeviceInfo::DeviceId());
}

class RemoteConfigTest : public SdkFixture { };

TEST_F(RemoteConfigTest, DefaultsUntilReadyThenTheServiceValues)
{
    ASSERT_TRUE(Admin("/admin/remote-config", { { "ad_on", "0" }, { "first_ad", 60 } }));
    RemoteConfigSdk sdk;
    EXPECT_FALSE(sdk.IsReady());
    // The server already holds "0" here, but until the layer is ready the caller's default is
    // returned.
    EXPECT_EQ(sdk.GetValue("ad_on", "1"), "1");
    sdk.SetServiceHost(server->Url());
    sdk.Initialize("app");
    ASSERT_TRUE(StepUntil([&] { return sdk.IsReady(); }));
    EXPECT_EQ(sdk.GetValue("ad_on", "1"), "0");
    // The service holds the number 60, and the layer hands it out as text.
    EXPECT_EQ(sdk.GetValue("first_ad", "30"), "60");
    EXPECT_EQ(sdk.GetValue("missing", "d"), "d");
}

TEST_F(RemoteConfigTest, ValuesArriveOnceTheServiceStopsFailing)
{
    // Set before Initialize, so the single 503 hits the first request and the values can come only
    // from a later attempt.
    ASSERT_TRUE(server->SetFault("/remote-config", { { "status", 503 }, { "count", 1 } }));
    RemoteConfigSdk sdk;
    sdk.SetServiceHost(server->Url());
    sdk.Initialize();
    // The retry comes after RemoteConfigSdk::RETRY_INTERVAL of wall time.
    ASSERT_TRUE(StepUntil([&] { return sdk.IsReady(); }));
    // This test sets no values, so "30" is what the server gives out by itself.
    EXPECT_EQ(sdk.GetValue("freq_ad", "x"), "30");
}

} // namespace
