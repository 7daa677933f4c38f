// The real binary with autoplay against frandle-services on loopback: offers are shown and
// collected (a video offer among them, after a watched rewarded ad), both balances equal the sum
// collected, and a second launch keeps the balance.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/store/FileSystem.h"
#include "tests/app/ChildProcess.h"
#include "tests/platform/store/TempFolder.h"
#include "tests/support/ServicesProcess.h"

namespace {

// Both sides get this one value: the services on their command line, the game as cashout_secret in
// deployment.json.
constexpr const char* SECRET = "endtoendsecretabcd";

TEST(CashEndToEnd, AutoplayCollectsOffersAndTheBalanceSurvivesARelaunch)
{
    // Declared before the services, so it is destroyed after them. It holds the data directory,
    // the config and both reports.
    TempFolder folder;
    ServicesProcess::Options options;
    options.args = { "--secret", SECRET };
    std::string error;
    auto services = ServicesProcess::Start(options, &error);
    ASSERT_TRUE(services) << error;
    const std::string config = folder.File("deployment.json");
    {
        // The inner scope closes the stream, so the JSON is on disk before a child process opens
        // it.
        std::ofstream out(config);
        out << nlohmann::json { { "save_password", "devsavepass" }, { "cashout_host", services->Url() }, { "cashout_secret", SECRET },
            { "ads_host", services->Url() }, { "eventlog_host", services->Url() } }.dump();
    }
    int runs = 0;
    // Launches differ in their report name (report-1.json, then report-2.json) and extra
    // arguments, but share the data directory and config. That sharing is what makes the second
    // call a relaunch and not a fresh start.
    const auto run = [&](std::vector<std::string> extra) {
        const std::string report = folder.File("report-" + std::to_string(++runs) + ".json");
        std::vector<std::string> args = { "--headless", "--size", "180x320", "--seed", "5", "--data-dir", folder.File("data"), "--config", config,
            "--report", report };
        args.insert(args.end(), extra.begin(), extra.end());
        // A run still going after 900 seconds is killed and keeps exit code -1, so it fails the
        // check below with its output printed.
        ChildResult result = RunChild(FrandleBinary(), args, 900);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        const auto text = FileSystem::ReadAll(report);
        return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
    };

    const nlohmann::json firstReport = run({ "--autoplay", "--seconds", "240" });
    const nlohmann::json first = firstReport["cash"];
    ASSERT_TRUE(first.is_object()) << first;
    EXPECT_TRUE(first["feature_on"].get<bool>());
    EXPECT_GT(first["offers_shown"].get<int>(), 2) << first;
    EXPECT_GE(first["offers_collected"].get<int>(), 2) << "the free offers at least";
    EXPECT_GT(first["cents_granted"].get<int>(), 0);
    // The equality needs a data folder that starts empty: any balance already there would add to
    // the sum granted.
    EXPECT_EQ(first["balance_cents"], first["cents_granted"]) << first;
    EXPECT_EQ(first["sdk_cash_cents"], first["cents_granted"]) << first;
    int byEvent = 0;
    // The counts per event must add up to the total, so an offer counted in one place but not the
    // other shows here.
    for (const auto& [name, count] : first["offers_by_event"].items()) {
        byEvent += count.get<int>();
    }
    EXPECT_EQ(byEvent, first["offers_shown"].get<int>());
    // The default of 0 turns a missing event into a failed comparison instead of an exception.
    EXPECT_GE(first["offers_by_event"].value("FreePP", 0), 2);
    // Offers whose pop rule asks for a video are collected only after a rewarded ad ran to the end.
    int collectedByEvent = 0;
    for (const auto& [name, count] : first["collected_by_event"].items()) {
        collectedByEvent += count.get<int>();
    }
    EXPECT_EQ(collectedByEvent, first["offers_collected"].get<int>()) << first;
    const int videoCollected = first["collected_by_event"].value("Merge", 0) + first["collected_by_event"].value("PPBlock", 0)
        + first["collected_by_event"].value("BigNumber", 0);
    EXPECT_GE(videoCollected, 1) << first;
    // With 2 video offers collected, at least 2 rewarded ads must have completed.
    EXPECT_GE(firstReport["ads"]["rewarded_completed"].get<int>(), videoCollected) << firstReport["ads"];
    // The only interstitial the cash flow opens follows a declined offer.
    EXPECT_LE(firstReport["ads"]["interstitials_shown"].get<int>(), first["offers_shown"].get<int>() - first["offers_collected"].get<int>())
        << firstReport["ads"];

    // Without --autoplay this launch has nobody to collect offers, so the stored balance should
    // come back unchanged.
    const nlohmann::json second = run({ "--frames", "200" })["cash"];
    EXPECT_TRUE(second["feature_on"].get<bool>());
    EXPECT_EQ(second["balance_cents"], first["balance_cents"]);
    EXPECT_EQ(second["sdk_cash_cents"], first["balance_cents"]);
}

} // namespace
