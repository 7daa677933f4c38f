// The real binary with its ads against the reference services, and with the ads host down.
#include <gtest/gtest.h>

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/store/FileSystem.h"
#include "tests/app/ChildProcess.h"
#include "tests/platform/store/TempFolder.h"
#include "tests/support/ServicesProcess.h"

namespace {

// Plays the game binary in a child process and judges it by the JSON report it writes. Data and
// report share one temporary folder per test.
class AdsEndToEnd : public ::testing::Test {
protected:
    nlohmann::json Run(const std::string& host, int seconds)
    {
        // The child inherits this process's environment, so the hosts are set before it starts and
        // removed afterwards, which keeps them out of later tests.
        for (const char* name : { "FRANDLE_ADS_HOST", "FRANDLE_EVENTLOG_HOST", "FRANDLE_CASHOUT_HOST" }) {
            ::setenv(name, host.c_str(), 1);
        }
        const std::string report = folder.File("report.json");
        ChildResult run = RunChild(FrandleBinary(),
            { "--headless", "--size", "180x320", "--seed", "5", "--autoplay", "--seconds", std::to_string(seconds), "--data-dir", folder.File("data"),
                "--report", report },
            600);
        for (const char* name : { "FRANDLE_ADS_HOST", "FRANDLE_EVENTLOG_HOST", "FRANDLE_CASHOUT_HOST" }) {
            ::unsetenv(name);
        }
        // This cannot be an ASSERT because the function returns a value. A missing report becomes
        // an empty object.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        auto text = FileSystem::ReadAll(report);
        return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
    }
    TempFolder folder;
};

TEST_F(AdsEndToEnd, AgainstTheServicesTheBannerShowsAndEventsGoOut)
{
    std::string error;
    // The local pointer keeps the services alive until the test ends, which covers the whole run
    // of the child.
    auto server = ServicesProcess::Start({}, &error);
    ASSERT_NE(server, nullptr) << error;
    const nlohmann::json report = Run(server->Url(), 40);
    const nlohmann::json& ads = report["ads"];
    EXPECT_EQ(ads["banner_shown"], 1) << ads.dump();
    EXPECT_GE(ads["events_recorded"].get<int>(), 4) << ads.dump(); // game_start, heartbeats, attr_on, ad loads
    EXPECT_GT(ads["events_uploaded"].get<int>(), 0) << ads.dump();
    EXPECT_EQ(ads["batches_failed"], 0) << ads.dump();
    EXPECT_EQ(ads["attribution"], "Organic") << ads.dump();
    EXPECT_GT(report["blocks_spawned"].get<int>(), 5);
}

TEST_F(AdsEndToEnd, WithTheAdsHostDownTheGameIsPlayedAndRecordsWait)
{
    // Port 1 on the loopback address normally has no listener, so requests fail without depending
    // on an outside network.
    const nlohmann::json report = Run("http://127.0.0.1:1", 40);
    const nlohmann::json& ads = report["ads"];
    EXPECT_GT(report["blocks_spawned"].get<int>(), 5) << report.dump();
    EXPECT_EQ(ads["events_uploaded"], 0) << ads.dump();
    // Together with the zero uploads above, a failed batch shows that sending was attempted and
    // did not merely stay idle.
    EXPECT_GE(ads["batches_failed"].get<int>(), 1) << ads.dump();
    EXPECT_TRUE(ads["attribution"].is_null()) << ads.dump();
    EXPECT_EQ(ads["banner_shown"], 0);
}

} // namespace
