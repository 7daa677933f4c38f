/*
 * Runs the remote ad settings from analytics start-up to the settings store and the ad handler's
 * flags, with the server's values set through its admin endpoint. A launch makes one early update
 * attempt; a test that wants the remote values then waits until they are ready and calls
 * UpdateConfigs again to have them applied. Applied values are written to the store, so a relaunch
 * on the same folder sees them with no server at all.
 */
#include "tests/ads/AdsFixture.h"

#include "ads/WzAnalytics.h"
#include "ads/WzGARemoteCfgs.h"
#include "ads/WzRemoteCfgs.h"
#include "platform/sdk/RemoteConfigSdk.h"

namespace {

class RemoteConfigsTest : public AdsFixture {
protected:
    // One launch: the first loader's analytics start and remote Init, then loaders until the remote
    // values are ready and applied (or `loaders` loader creations have passed).
    void Launch()
    {
        WzAnalytics::Initialize();
        WzGARemoteCfgs::Init();
        WzGARemoteCfgs::UpdateConfigs();
    }
    bool WaitReady() { return RunUntil([] { return WzAnalytics::IsRemoteConfigsReady(); }); }
    // A new process on the same data folder.
    void Relaunch()
    {
        // The store is closed before the process state is reset and opened again only afterwards,
        // so nothing but the contents of settings.db carries over.
        SettingsStore::Close();
        ResetProcess();
        ASSERT_TRUE(SettingsStore::Open(folder.File("settings.db")));
    }
};

TEST_F(RemoteConfigsTest, AFreshInstallCapsAtThirtySecondsWithAdsOn)
{
    server.reset(); // no network answer at all
    Launch();
    EXPECT_EQ(WzRemoteCfgs::GetFirstAdSeconds(), 30);
    EXPECT_EQ(WzRemoteCfgs::GetAdFequencySeconds(), 30);
    EXPECT_EQ(WzRemoteCfgs::GetFirstAdLevel(), 1000000);
    EXPECT_EQ(WzRemoteCfgs::GetAdFequencyLevels(), 1000000);
    EXPECT_TRUE(WzGARemoteCfgs::IsAdOn());
    EXPECT_FALSE(WzAdsHandler::Instance()->NoBanner);
    EXPECT_FALSE(WzGARemoteCfgs::m_isUpdate);
}

TEST_F(RemoteConfigsTest, ARemoteSwitchOffPersistsToTheNextLaunchBeforeAnyRemoteValue)
{
    ASSERT_TRUE(Admin("/admin/remote-config", { { "ad_on", "0" }, { "first_ad", "60" }, { "freq_ad", "45" } }));
    Launch();
    ASSERT_TRUE(WaitReady());
    // The attempt inside Launch can come before the values have arrived, so the call is repeated
    // once they are ready.
    WzGARemoteCfgs::UpdateConfigs();
    EXPECT_TRUE(WzGARemoteCfgs::m_isUpdate);
    EXPECT_EQ(SettingsStore::I().GetInt("ad_on", -1), 0);
    EXPECT_EQ(WzRemoteCfgs::GetFirstAdSeconds(), 60);
    EXPECT_EQ(WzGARemoteCfgs::GetFirstAd(), 60);
    EXPECT_EQ(WzRemoteCfgs::GetAdFequencySeconds(), 45);
    WzAdsHandler* ads = WzAdsHandler::Instance();
    EXPECT_TRUE(ads->NoBanner);
    EXPECT_TRUE(ads->NoInterstitial);
    EXPECT_FALSE(ads->NoVideo) << "rewarded videos are never switched off";
    EXPECT_EQ(ads->m_lastAdsTime, static_cast<int>(Clock::GameTime())) << "the timer restarts with no extra delay";
    // The values the remote side changes later are not picked up in this process.
    ASSERT_TRUE(Admin("/admin/remote-config", { { "ad_on", "1" } }));
    WzGARemoteCfgs::UpdateConfigs();
    EXPECT_EQ(SettingsStore::I().GetInt("ad_on", -1), 0);

    Relaunch();
    // With the server gone, the 0, 60 and 45 checked below can only come from what the first
    // launch stored.
    server.reset();
    Launch();
    EXPECT_FALSE(WzGARemoteCfgs::IsAdOn());
    EXPECT_TRUE(WzAdsHandler::Instance()->NoBanner);
    EXPECT_TRUE(WzAdsHandler::Instance()->NoInterstitial);
    EXPECT_EQ(WzRemoteCfgs::GetFirstAdSeconds(), 60);
    EXPECT_EQ(WzRemoteCfgs::GetAdFequencySeconds(), 45);
}

TEST_F(RemoteConfigsTest, AValueThatIsNotADecimalIntegerChangesNothing)
{
    // The strings fail in different ways: "3.5" and "1e3" stop being digits partway, " 7" and "+5"
    // start with something else, and 99999999999 is all digits but too large for a 32-bit int.
    for (const char* bad : { "3.5", "", " 7", "1e3", "0x10", "+5", "99999999999" }) {
        // A relaunch per string keeps one pass from influencing the next. The seeded 33 and 1
        // differ from the served 50 and 0, so a value that slipped through would show.
        Relaunch();
        WzRemoteCfgs::SetFirstAdSeconds(33);
        SettingsStore::I().SetInt("first_ad", 33);
        SettingsStore::I().SetInt("ad_on", 1);
        // Only freq_ad is malformed here. One bad value rejects the whole set, so first_ad stays
        // 33 and ad_on stays 1 although both were served correctly.
        ASSERT_TRUE(Admin("/admin/remote-config", { { "ad_on", "0" }, { "first_ad", "50" }, { "freq_ad", bad } }));
        Launch();
        ASSERT_TRUE(WaitReady()) << bad;
        WzGARemoteCfgs::UpdateConfigs();
        EXPECT_FALSE(WzGARemoteCfgs::m_isUpdate) << bad;
        EXPECT_EQ(WzRemoteCfgs::GetFirstAdSeconds(), 33) << bad;
        EXPECT_EQ(SettingsStore::I().GetInt("ad_on", -1), 1) << bad;
        EXPECT_FALSE(WzAdsHandler::Instance()->NoBanner) << bad;
    }
    // A leading minus is accepted, unlike the leading plus above.
    EXPECT_EQ(WzGARemoteCfgs::ParseDecimal("-5"), -5);
    EXPECT_EQ(WzGARemoteCfgs::ParseDecimal("30"), 30);
}

} // namespace
