// Every command of the developer tools answers --help, says in one line what is wrong with a bad
// call, and reads the player's data from the game's own data folder unless told otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/data/ToolRun.h"

namespace {

// Counts line ends rather than lines: "error\n" gives 1, but "error" without the newline gives 0.
// The one-line checks therefore also demand a closing newline.
int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

} // namespace

// Help counts as success: exit code 0, the usage text on standard output and nothing on standard
// error, at the top level as well as for groups and single commands.
TEST(ToolCli, EveryGroupAnswersHelpOnStandardOutput)
{
    for (const char* call : { "--help", "store --help", "store dump --help", "tagfile --help", "qoconfig --help", "save --help",
             "sign --help", "cashout --help", "cashout redeem --help" }) {
        const ToolRun run = ToolRun::Run(call);
        EXPECT_EQ(run.code, 0) << call;
        EXPECT_NE(run.out.find("usage: frandle-tool"), std::string::npos) << call << ": " << run.out;
        EXPECT_TRUE(run.err.empty()) << call << ": " << run.err;
    }
}

// A wrong call exits with 2 and keeps standard output empty, so a script reading the output never
// takes an error for data. A correct call that fails while running exits with 1 instead, as the
// store test below expects.
TEST(ToolCli, ABadCallSaysWhatIsWrongInOneLine)
{
    struct Case {
        const char* call;
        const char* names;
    };
    // The rows cover missing and unknown groups, commands and arguments, plus too few and too many
    // values. The redeem row names a host but no email, and must fail on the missing argument with
    // code 2, so nothing has to listen at that address.
    for (const Case c : { Case { "", "missing a group" }, Case { "nonsense", "unknown group 'nonsense'" },
             Case { "store", "missing a command" }, Case { "store peek", "unknown command 'peek'" },
             Case { "store set KEY", "set needs KEY TYPE VALUE" }, Case { "store set --data-dir", "--data-dir needs a folder" },
             Case { "tagfile dump", "needs a FILE" }, Case { "qoconfig parse a b", "takes one FILE" },
             Case { "save unwrap", "unknown command 'unwrap'" }, Case { "sign --sekret x", "unknown argument '--sekret'" },
             Case { "cashout open", "needs --host" }, Case { "cashout redeem --host http://127.0.0.1:1 --item g0", "needs --email" } }) {
        const ToolRun run = ToolRun::Run(c.call);
        EXPECT_EQ(run.code, 2) << c.call;
        EXPECT_EQ(Lines(run.err), 1) << c.call << ": " << run.err;
        EXPECT_NE(run.err.find(c.names), std::string::npos) << c.call << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << c.call;
    }
}

TEST(ToolCli, StoreCommandsDefaultToTheGamesDataFolder)
{
    // A home folder of its own, emptied first, keeps the test away from the real settings and from
    // leftovers of an earlier run with the same process id.
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("frandle-tool-home-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home);
    // XDG_DATA_HOME would take precedence over the default under HOME, so it is removed for the
    // child. The path is quoted because it becomes part of a command line.
    const std::string env = "env -u XDG_DATA_HOME HOME=" + ToolRun::Quote(home.string());

    // Has to run before the set below, while no settings file exists. The error must name the full
    // path, which shows where the tool looked.
    const ToolRun missing = ToolRun::Run("store dump", "", env);
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(Lines(missing.err), 1) << missing.err;
    EXPECT_NE(missing.err.find((home / ".local/share/frandle/settings.db").string()), std::string::npos) << missing.err;

    // The first write creates both the folders and the file, since the test made nothing below
    // home.
    ASSERT_EQ(ToolRun::Run("store set BEST_SCORE int 2048", "", env).code, 0);
    EXPECT_TRUE(std::filesystem::exists(home / ".local/share/frandle/settings.db")) << "where the game keeps its settings";
    const ToolRun dump = ToolRun::Run("store dump", "", env);
    EXPECT_EQ(dump.code, 0) << dump.err;
    EXPECT_NE(dump.out.find("\"BEST_SCORE\""), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("2048"), std::string::npos);
    std::filesystem::remove_all(home);
}

TEST(ToolCli, TheServicesAnswerHelpAndABadOptionInOneLine)
{
    const std::string services = ToolRun::Quote(FRANDLE_SERVICES_BINARY);
    const std::string out = (std::filesystem::temp_directory_path() / ("frandle-services-cli-" + std::to_string(::getpid()))).string();
    // Both streams go to one file, so text on either is seen. system() returns a wait status, from
    // which WEXITSTATUS takes the exit code.
    int status = std::system((services + " --help > " + ToolRun::Quote(out) + " 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(FileSystem::ReadAll(out).value_or("").find("usage: frandle-services"), std::string::npos);
    // An unknown option, a missing value, a value out of range and a malformed fault. Each run
    // truncates the output file, so the line count belongs to that run alone.
    for (const char* bad : { "--bogus", "--port", "--port 70000", "--fault nothing" }) {
        status = std::system((services + " " + bad + " > " + ToolRun::Quote(out) + " 2>&1").c_str());
        EXPECT_EQ(WEXITSTATUS(status), 2) << bad;
        EXPECT_EQ(Lines(FileSystem::ReadAll(out).value_or("")), 1) << bad << ": " << FileSystem::ReadAll(out).value_or("");
    }
    std::filesystem::remove(out);
}
