// The real binary, headless, on a fresh data folder: launches, autoplay, and a process killed mid-level.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/store/FileSystem.h"
#include "tests/app/ChildProcess.h"
#include "tests/platform/store/TempFolder.h"

namespace {

// Small frames keep the software renderer's share of a long run low; the game lays out the same.
// These runs are about the game without the cash feature; the cash runs have a test of their own.
const std::vector<std::string> HEADLESS = { "--headless", "--size", "180x320", "--seed", "11" };

class GameFlowEndToEnd : public ::testing::Test {
protected:
    std::string Data() const { return folder.File("data"); }

    nlohmann::json Run(std::vector<std::string> args)
    {
        const std::string report = folder.File("report-" + std::to_string(++m_runs) + ".json");
        std::vector<std::string> all = HEADLESS;
        all.insert(all.end(), { "--data-dir", Data(), "--report", report });
        all.insert(all.end(), args.begin(), args.end());
        ChildResult run = RunChild(FrandleBinary(), all, 600);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        auto text = FileSystem::ReadAll(report);
        return text ? nlohmann::json::parse(*text) : nlohmann::json::object();
    }

    void Store(const std::string& key, const std::string& type, const std::string& value)
    {
        ChildResult set = RunChild(ToolBinary(), { "store", "set", "--data-dir", Data(), key, type, value });
        ASSERT_EQ(set.exitCode, 0) << set.output;
    }

    nlohmann::json Dump()
    {
        ChildResult dump = RunChild(ToolBinary(), { "store", "dump", "--data-dir", Data() });
        return dump.exitCode == 0 ? nlohmann::json::parse(dump.output) : nlohmann::json::object();
    }

    static int Count(const nlohmann::json& list, const std::string& name)
    {
        return static_cast<int>(std::count(list.begin(), list.end(), name));
    }

    TempFolder folder;
    int m_runs { 0 };
};

std::string GridText(const std::vector<int>& tiles)
{
    return nlohmann::json { { "Tiles", tiles } }.dump();
}

} // namespace

TEST_F(GameFlowEndToEnd, FirstLaunchOpensTheGameAndLaterLaunchesTheHomeScene)
{
    const auto first = Run({ "--frames", "150" });
    EXPECT_EQ(first["scenes"], (nlohmann::json { "Bootstrap", "LoadingScene", "IngameScene" }));
    EXPECT_EQ(first["state"], "Playing");
    const auto second = Run({ "--frames", "150" });
    EXPECT_EQ(second["scenes"], (nlohmann::json { "Bootstrap", "LoadingScene", "HomeScene" }));
    EXPECT_EQ(second["pages_shown"], (nlohmann::json { "UIHome" }));
    EXPECT_EQ(Dump()["GAME_RUN"]["value"], 2);
}

TEST_F(GameFlowEndToEnd, AutoplayMergesAndClearsLevels)
{
    // A low first target (8) makes the first level clear a matter of a few merges.
    Store("TARGET_INDEX", "int", "3");
    const auto report = Run({ "--autoplay", "--seconds", "90" });
    EXPECT_GT(report["blocks_spawned"].get<int>(), 10);
    EXPECT_GT(report["merges"].get<int>(), 0);
    EXPECT_GE(report["levels_cleared"].get<int>(), 1);
    EXPECT_GE(Count(report["scenes"], "IngameScene"), 2) << "each level is a fresh load of the in-game scene";
    EXPECT_GT(report["score"].get<int>() + report["best"].get<int>(), 0);
}

// The real start: nothing stored, so the first level's target is 128 and every clear doubles it.
TEST_F(GameFlowEndToEnd, AFreshGamePlaysThroughTheFirstTargetOf128)
{
    const auto report = Run({ "--autoplay", "--seconds", "240" });
    const nlohmann::json saved = Dump();
    const int cleared = report["levels_cleared"].get<int>();
    ASSERT_GE(cleared, 1) << "autoplay reaches 128 from an empty board";
    EXPECT_GE(report["max_tile"].get<int>(), 128);
    EXPECT_EQ(Count(report["scenes"], "IngameScene"), 1 + cleared + report["game_overs"].get<int>())
        << "every clear reloads the in-game scene";
    if (report["game_overs"].get<int>() == 0) {
        EXPECT_EQ(saved["TARGET_INDEX"]["value"].get<int>(), 7 + cleared) << "128 is 2^7; each clear advances it once";
        EXPECT_EQ(report["target"].get<int>(), 128 << cleared);
    }
}

TEST_F(GameFlowEndToEnd, AutoplayLosesSeesTheLosePageAndRestarts)
{
    // Rows 1 to 6 full, no two neighbours equal: the next blocks fill the top row and block the spawn.
    std::vector<int> tiles(35, 0);
    for (int i = 5; i < 35; ++i) {
        tiles[static_cast<size_t>(i)] = ((i / 5 + i % 5) % 2 == 0) ? 32 : 64;
    }
    Store("GRID_DATA", "string", GridText(tiles));
    Store("INIT_GRID_DATA", "string", GridText(tiles));
    Store("GAME_RUN", "int", "1"); // not a first launch: the home page comes first and autoplay taps PLAY
    const auto report = Run({ "--autoplay", "--seconds", "60" });
    EXPECT_GE(report["game_overs"].get<int>(), 1);
    EXPECT_GE(Count(report["pages_shown"], "UILose"), 1);
    EXPECT_GE(Count(report["pages_shown"], "UIContinuePlayingPopup"), 1) << "a saved board asks to continue";
    EXPECT_GE(Count(report["scenes"], "IngameScene"), 2) << "restart reloads the game";
    EXPECT_NE(report["grid"], nlohmann::json(tiles)) << "the restarted game is a new board";
}

TEST_F(GameFlowEndToEnd, KilledMidLevelRestartsIntoTheSameBoard)
{
    const std::string report = folder.File("killed.json");
    std::vector<std::string> args = HEADLESS;
    args.insert(args.end(), { "--data-dir", Data(), "--autoplay", "--seconds", "600" });
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        std::vector<char*> argv;
        std::string program = FrandleBinary();
        argv.push_back(program.data());
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    // Wait until the game has scored (a few merges landed and were saved), then kill it without warning.
    nlohmann::json saved;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        saved = Dump();
        if (saved.contains("CURR_SCORE") && saved["CURR_SCORE"]["value"].get<int>() >= 4 && saved.contains("GRID_DATA")) {
            break;
        }
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(saved.contains("CURR_SCORE")) << "the game never scored";
    saved = Dump(); // what the killed process had committed
    const auto tiles = nlohmann::json::parse(saved["GRID_DATA"]["value"].get<std::string>())["Tiles"];

    // Straight into the game; the board is rebuilt from the saved grid before the first new block.
    const auto restarted = Run({ "--scene", "IngameScene", "--frames", "50" });
    EXPECT_EQ(restarted["grid"], tiles);
    // The score comes back with the board it belongs to: killed mid-chain, the chain's points are
    // lost with the chain's board.
    ASSERT_TRUE(saved.contains("GRID_SCORE"));
    EXPECT_EQ(restarted["score"], saved["GRID_SCORE"]["value"]);
    EXPECT_LE(saved["GRID_SCORE"]["value"].get<int>(), saved["CURR_SCORE"]["value"].get<int>());
    const int targetIndex = saved.contains("TARGET_INDEX") ? saved["TARGET_INDEX"]["value"].get<int>() : 7;
    EXPECT_EQ(restarted["target"].get<int>(), 1 << targetIndex);
}
