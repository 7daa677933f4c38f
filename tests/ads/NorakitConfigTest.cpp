/*
 * Checks three parts of the SDK that need no frame loop or server, because text, screen width and
 * time are passed in. The configuration parser gives back either a whole configuration or nothing,
 * with an error text. Attribution takes two steps: the conversion data is flattened into a map of
 * strings, and that map is then judged organic or not. The heartbeat is stepped with made-up
 * times, and its beats are collected in a list.
 */
#include <gtest/gtest.h>

#include "ads/NorakitConfig.h"
#include "ads/NorakitConversionListener.h"
#include "ads/NorakitHeartbeat.h"

namespace {

TEST(NorakitConfigTest, ReadsEveryKeyAndFillsTheBannerSizeFromTheScreen)
{
    std::string error;
    const auto config = NorakitConfig::Parse(R"({"gameName":"g","androidAttributionkey":"k","androidRychannel":"c",
        "androidMediationAppid":"a","androidMediationKey":"mk","androidMediationRewardPlacementId":"rv01",
        "androidMediationInterstitialPlacementId":"in01","androidMediationBannePlacementId":"bn01",
        "bannerWidth":0,"chn":true,"adtag":"t","debug":true})",
        540, error);
    ASSERT_TRUE(config) << error;
    EXPECT_EQ(config->gameName, "g");
    EXPECT_EQ(config->attributionKey, "k");
    EXPECT_EQ(config->ryChannel, "c");
    EXPECT_EQ(config->mediationAppid, "a");
    EXPECT_EQ(config->bannePlacementId, "bn01");
    // A width of 0 asks for the default. The expected sizes agree with the screen width less 10,
    // and a sixth of that rounded down: 540 gives 530 and 88.
    EXPECT_EQ(config->bannerWidth, 530);
    EXPECT_EQ(config->bannerHeight, 88);
    EXPECT_TRUE(config->chn);
    EXPECT_TRUE(config->debug);
    // A key that is absent leaves its field empty and is not an error.
    EXPECT_EQ(config->appleid, "");
}

TEST(NorakitConfigTest, AValueOfTheWrongTypeMakesTheWholeFileUnusable)
{
    struct Case {
        const char* text;
        bool usable;
    };
    // Types are not converted: 1 is no boolean, "320" is no number and 3.5 is no integer. An empty
    // object is usable since no key is required, and -4 has the right type, so it is replaced and
    // not refused.
    const Case cases[] = {
        { "{}", true },
        { R"({"bannerWidth":320,"bannerHeight":-4})", true },
        { R"({"gameName":5})", false },
        { R"({"debug":"true"})", false },
        { R"({"chn":1})", false },
        { R"({"bannerWidth":"320"})", false },
        { R"({"bannerWidth":3.5})", false },
        { "[]", false },
        { "", false },
        { "{\"gameName\":", false },
    };
    for (const Case& c : cases) {
        std::string error;
        const auto config = NorakitConfig::Parse(c.text, 1080, error);
        EXPECT_EQ(config.has_value(), c.usable) << c.text << " " << error;
        if (config) {
            EXPECT_GE(config->bannerHeight, 1) << c.text;
        }
    }
    std::string error;
    const auto sized = NorakitConfig::Parse(R"({"bannerWidth":320,"bannerHeight":-4})", 1080, error);
    EXPECT_EQ(sized->bannerWidth, 320);
    // 178 agrees with 1070 / 6, so the default height follows the screen, not the 320 given as
    // width.
    EXPECT_EQ(sized->bannerHeight, 178) << "below 1 takes the default";
}

TEST(NorakitConversionTest, NonOrganicNamesTheNetworkAndOrganicLeavesOnlyTheCreative)
{
    const auto nonOrganic = NorakitConversionListener::ParseConversionData(
        R"({"af_status":"Non-organic","media_source":"net_a","campaign":"c1","af_siteId":"s9","is_first_launch":true,"cost":1.5,"nested":{}})");
    ASSERT_TRUE(nonOrganic);
    // Scalars are turned into text, so a boolean arrives as "true", while nested objects are left
    // out of the map.
    EXPECT_EQ(nonOrganic->at("is_first_launch"), "true");
    EXPECT_EQ(nonOrganic->count("nested"), 0u);
    const AttributionInfo paid = NorakitConversionListener::ToAttribution(*nonOrganic);
    EXPECT_EQ(paid.network, "net_a");
    EXPECT_EQ(paid.campaign, "c1");
    EXPECT_EQ(paid.adgroup, "s9");
    EXPECT_EQ(paid.createive, "");

    // The three cases are an organic status whose network and campaign are ignored, no status at
    // all, and a status in the wrong case, which shows that the comparison is case-sensitive.
    for (const char* organic : { R"({"af_status":"Organic","media_source":"x","campaign":"c"})", "{}", R"({"af_status":"non-organic"})" }) {
        const AttributionInfo info = NorakitConversionListener::ToAttribution(*NorakitConversionListener::ParseConversionData(organic));
        EXPECT_EQ(info.network, "Organic") << organic;
        EXPECT_EQ(info.campaign, "") << organic;
        EXPECT_EQ(info.adgroup, "") << organic;
    }
    // Text that isn't a JSON object gives no result at all, unlike {}, which counts as organic.
    EXPECT_FALSE(NorakitConversionListener::ParseConversionData("not json"));
    EXPECT_FALSE(NorakitConversionListener::ParseConversionData("[1]"));
}

TEST(NorakitHeartbeatTest, BeatsAtZeroTenThirtyAndDoublingUpToFiveMinutesApart)
{
    NorakitHeartbeat heartbeat;
    std::vector<int> beats;
    heartbeat.Start(0, [&](int passTime) { beats.push_back(passTime); });
    // One step per tenth of a second over 16 minutes.
    for (int tenth = 1; tenth <= 9800; ++tenth) {
        // Dividing afresh each time, instead of adding 0.1, keeps rounding from building up, so
        // whole seconds are hit exactly.
        heartbeat.Step(tenth / 10.0);
    }
    // The gaps are 10, 20, 40, 80, 160, 320 and then 300. The next beat would come at 1230, beyond
    // the 980 s stepped here.
    EXPECT_EQ(beats, (std::vector<int> { 0, 10, 30, 70, 150, 310, 630, 930 }));
    EXPECT_EQ(heartbeat.nextInterval, 300);
}

TEST(NorakitHeartbeatTest, ALateFrameDoesNotShiftLaterBeats)
{
    NorakitHeartbeat heartbeat;
    std::vector<int> beats;
    heartbeat.Start(2.5, [&](int passTime) { beats.push_back(passTime); });
    heartbeat.Step(14.0); // planned for 12.5
    heartbeat.Step(32.4);
    heartbeat.Step(32.6); // planned for 32.5
    // The first beat comes from Start itself, and the reported time is the real one cut to whole
    // seconds: 2.5 gives 2.
    EXPECT_EQ(beats, (std::vector<int> { 2, 14, 32 }));
    // Each beat is planned from the previous plan, not from the late frame: 12.5 + 20 = 32.5, then
    // + 40 = 72.5. Counted from 14 instead, the third beat would have waited until 34.
    EXPECT_DOUBLE_EQ(heartbeat.NextTime(), 72.5);
}

} // namespace
