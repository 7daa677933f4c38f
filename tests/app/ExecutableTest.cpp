/*
 * Runs the built game and the store tool as separate processes and judges them from outside, by
 * exit codes, printed text and the files they leave. Tests that store data do so in a temporary
 * folder of their own, so none depends on another's state.
 */
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include "platform/store/FileSystem.h"
#include "tests/app/ChildProcess.h"
#include "tests/platform/store/TempFolder.h"

TEST(ExecutableTest, HeadlessRunWritesReadableScreenshotAndReport)
{
    TempFolder folder;
    const std::string png = folder.File("f.png");
    const std::string report = folder.File("r.json");
    ChildResult run = RunChild(FrandleBinary(), { "--headless", "--frames", "120", "--scene", "runtime-demo", "--screenshot", png, "--report", report,
                                                    "--data-dir", folder.File("data") });
    ASSERT_EQ(run.exitCode, 0) << run.output;

    SDL_Surface* image = IMG_Load(png.c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    // No --size is passed, so this checks the default of 540 by 960.
    EXPECT_EQ(image->w, 540);
    EXPECT_EQ(image->h, 960);
    SDL_FreeSurface(image);

    const auto text = FileSystem::ReadAll(report);
    ASSERT_TRUE(text);
    const auto json = nlohmann::json::parse(*text);
    EXPECT_EQ(json["frames"], 120);
    // 120 frames at a fixed step of 1/60 second give 2.0 seconds of game time, however fast the
    // machine runs them.
    EXPECT_NEAR(json["game_seconds"].get<double>(), 2.0, 1e-3);
    for (const char* field : { "update_ms_p50", "update_ms_p99", "draw_ms_p50", "draw_ms_p99", "frame_ms_p50", "frame_ms_p99", "peak_rss_mb", "store_commits" }) {
        EXPECT_TRUE(json.contains(field)) << field;
    }
    // A 99th percentile can never lie below the median of the same samples.
    EXPECT_GE(json["update_ms_p99"].get<double>(), json["update_ms_p50"].get<double>());
    EXPECT_GT(json["peak_rss_mb"].get<double>(), 1.0);
}

TEST(ExecutableTest, BadOptionsAndUnknownScenesExitWithUsage)
{
    TempFolder folder;
    ChildResult bad = RunChild(FrandleBinary(), { "--headless", "--frames", "x" });
    // Exit code 2 stands for a usage error, here and for the unknown scene below.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.output.find("--frames"), std::string::npos);
    ChildResult unknown = RunChild(FrandleBinary(), { "--headless", "--frames", "1", "--scene", "Nowhere", "--data-dir", folder.File("d") });
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("no scene named Nowhere"), std::string::npos);
}

TEST(ExecutableTest, StoreToolSetsAndDumpsTypedValues)
{
    TempFolder folder;
    // Each call is its own process, so a value must reach the disk before the tool exits for the
    // later dump to find it.
    ASSERT_EQ(RunChild(ToolBinary(), { "store", "set", "--data-dir", folder.Path(), "CURR_SCORE", "int", "42" }).exitCode, 0);
    ASSERT_EQ(RunChild(ToolBinary(), { "store", "set", "--data-dir", folder.Path(), "VOLUME", "float", "0.5" }).exitCode, 0);
    ASSERT_EQ(RunChild(ToolBinary(), { "store", "set", "--data-dir", folder.Path(), "GRID_DATA", "string", "{\"Tiles\":[]}" }).exitCode, 0);
    // The whole text must be a number. Accepting the leading 12 would store a wrong value; the
    // last check confirms that N was not written.
    EXPECT_EQ(RunChild(ToolBinary(), { "store", "set", "--data-dir", folder.Path(), "N", "int", "12abc" }).exitCode, 1);
    ChildResult dump = RunChild(ToolBinary(), { "store", "dump", "--data-dir", folder.Path() });
    ASSERT_EQ(dump.exitCode, 0) << dump.output;
    // RunChild joins stdout and stderr, so the dump must print nothing but JSON for this to parse.
    const auto json = nlohmann::json::parse(dump.output);
    EXPECT_EQ(json["CURR_SCORE"], (nlohmann::json { { "type", "int" }, { "value", 42 } }));
    EXPECT_EQ(json["VOLUME"]["type"], "float");
    EXPECT_EQ(json["GRID_DATA"]["value"], "{\"Tiles\":[]}");
    EXPECT_FALSE(json.contains("N"));
}
