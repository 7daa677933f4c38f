/*
 * Checks the option parser from both sides: a full argument list must fill the fields with
 * converted values, and malformed lists must give an empty result with a message in the error
 * string.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

TEST(CommandLineTest, ParsesEveryOption)
{
    std::string error;
    auto cl = CommandLine::Parse({ "--headless", "--size", "1080x1920", "--data-dir", "d", "--config", "c.json", "--scene", "ui-gallery",
                                     "--seed", "7", "--frames", "10", "--seconds", "2.5", "--screenshot", "s.png", "--report", "r.json", "--autoplay",
                                     "--no-draw" },
        error);
    ASSERT_TRUE(cl) << error;
    EXPECT_TRUE(cl->headless);
    EXPECT_EQ(cl->width, 1080);
    EXPECT_EQ(cl->height, 1920);
    EXPECT_EQ(cl->dataDir, "d");
    EXPECT_EQ(cl->configFile, "c.json");
    EXPECT_EQ(cl->scene, "ui-gallery");
    EXPECT_EQ(cl->seed, 7u);
    EXPECT_EQ(cl->frames, 10);
    EXPECT_DOUBLE_EQ(*cl->seconds, 2.5);
    EXPECT_EQ(cl->screenshot, "s.png");
    EXPECT_EQ(cl->report, "r.json");
    EXPECT_TRUE(cl->autoplay);
    EXPECT_TRUE(cl->noDraw);
    // Shows that noDraw is off by default and not simply set on each parse.
    EXPECT_FALSE(CommandLine::Parse({ "--headless" }, error)->noDraw);
}

TEST(CommandLineTest, RejectsBadValuesWithAReason)
{
    // Covers a size without a height, a well-formed but refused size, negative and non-numeric
    // counts, trailing letters, a missing value and an unknown option.
    const std::vector<std::vector<std::string>> bad = {
        { "--size", "540" }, { "--size", "10x10" }, { "--frames", "-1" }, { "--frames", "many" }, { "--seconds", "1s" },
        { "--seed", "-3" }, { "--data-dir" }, { "--bogus" },
    };
    for (const auto& args : bad) {
        // Fresh for each case, so a message from an earlier one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(CommandLine::Parse(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}
