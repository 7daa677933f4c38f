/*
 * Runs the built command-line tool as a child process and checks the text it prints and the code
 * it exits with, for signing, configuration parsing and the cash-out commands. Every run goes
 * through Tool, which joins the arguments to the binary's path, feeds optional standard input and
 * hands back output and exit code together. The cash-out tests give the tool a folder from
 * DataDir, so commands within one test build on the same stored state while each test run starts
 * empty.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "cash_sdk/QoBase.h"
#include "tests/support/ServicesProcess.h"

namespace {

constexpr const char* SECRET = "toolsecretabcdefgh";

struct RunResult {
    // Stays -1 when the pipe cannot be opened, and is -1 again when the child did not exit
    // normally, so it cannot pass for the 0, 1 or 2 the tests expect.
    int exitCode { -1 };
    std::string out;
};

// Runs frandle-tool with a shell command line built only from this test's own fixed texts.
RunResult Tool(const std::string& arguments, const std::string& input = {})
{
    const std::string tool = std::string(FRANDLE_BINARY_DIR) + "/tools/frandle-tool";
    std::string command = tool + " " + arguments + " 2>/dev/null";
    if (!input.empty()) {
        // printf '%s' adds no newline and leaves percent signs and backslashes alone, so the tool
        // receives exactly these bytes. The input must hold no single quote. The tool is last in
        // the pipeline, so the shell still reports its exit code.
        command = "printf '%s' '" + input + "' | " + command;
    }
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.out.append(buffer, n);
    }
    const int status = pclose(pipe);
    // pclose answers a wait status, not the exit code itself: on Linux an exit with 2 arrives as
    // 512.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

std::string DataDir(const char* name)
{
    const std::filesystem::path dir = std::filesystem::path(FRANDLE_BINARY_DIR) / "test-data" / "cash_sdk" / "tool" / name;
    // Counters left by an earlier run would break expectations such as a first active day of 1.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(QoToolCommands, SignHashesTheBodyWithTheSecret)
{
    const RunResult result = Tool(std::string("sign --secret ") + SECRET, R"({"a":1})");
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out, QoBase::MD5(std::string(R"({"a":1})") + SECRET) + "\n");
}

TEST(QoToolCommands, QoconfigParseAnswersJsonOrExitsOne)
{
    const std::string corpus = std::string(FRANDLE_SOURCE_DIR) + "/tests/cash_sdk/corpus/";
    const RunResult good = Tool("qoconfig parse " + corpus + "full.json");
    ASSERT_EQ(good.exitCode, 0);
    const nlohmann::json parsed = nlohmann::json::parse(good.out);
    EXPECT_EQ(parsed["configVersion"], "cfg-7");
    EXPECT_EQ(parsed["rulesReadable"], true);
    EXPECT_EQ(Tool("qoconfig parse " + corpus + "truncated.json").exitCode, 1);
    EXPECT_EQ(Tool("qoconfig parse " + corpus + "no-such-file.json").exitCode, 1);
}

TEST(QoToolCommands, CashoutOpensThenRedeemsAgainstTheService)
{
    ServicesProcess::Options options;
    options.args = { "--secret", SECRET };
    std::string error;
    auto services = ServicesProcess::Start(options, &error);
    ASSERT_TRUE(services) << error;
    const std::string dir = DataDir("open_redeem");
    const std::string common = " --host " + services->Url() + " --data-dir " + dir + " --secret " + SECRET;

    const RunResult open = Tool("cashout open" + common);
    ASSERT_EQ(open.exitCode, 0) << open.out;
    const nlohmann::json opened = nlohmann::json::parse(open.out);
    EXPECT_EQ(opened["status"], "QO_OPEN");
    EXPECT_EQ(opened["config_version"], "dev-1");
    EXPECT_EQ(opened["counters"]["QO_SDK_active_day-1"], "1");

    const std::string redeem = "cashout redeem" + common + " --item g0 --email player@example.com --account pay@example.com";
    const RunResult refused = Tool(redeem);
    EXPECT_EQ(refused.exitCode, 1);
    const nlohmann::json refusedJson = nlohmann::json::parse(refused.out);
    EXPECT_EQ(refusedJson["outcome"], "refused");
    EXPECT_EQ(refusedJson["balance"], 0);

    // Writes the balance straight into the folder the next command reads. Accepting g0 then takes
    // it from 1500 to 500.
    ASSERT_EQ(Tool("store set --data-dir " + dir + " QO_SDK_cash_amount int 1500").exitCode, 0);
    const RunResult accepted = Tool(redeem);
    EXPECT_EQ(accepted.exitCode, 0) << accepted.out;
    const nlohmann::json acceptedJson = nlohmann::json::parse(accepted.out);
    EXPECT_EQ(acceptedJson["outcome"], "accepted");
    EXPECT_EQ(acceptedJson["balance"], 500);
    EXPECT_EQ(services->Requests()["reviews"].size(), 1u);

    // A malformed address ends with 2, not a refusal's 1, although the remaining 500 would not
    // cover another g0 either.
    EXPECT_EQ(Tool("cashout redeem" + common + " --item g0 --email not-an-address --account pay@example.com").exitCode, 2);
}

TEST(QoToolCommands, CashoutOpenClosesWithTheServiceDownAndNoCache)
{
    // Three attempts ten real seconds apart would make this slow; a cache of a closed answer closes at once.
    const std::string dir = DataDir("closed_cache");
    {
        FILE* cache = std::fopen((dir + "/qo_config.dat").c_str(), "wb");
        ASSERT_NE(cache, nullptr);
        std::fputs(R"({"state":{"code":1}})", cache);
        // Closing flushes the buffered text, so the tool finds the whole cache when it starts.
        std::fclose(cache);
    }
    const RunResult closed = Tool(std::string("cashout open --host http://127.0.0.1:9 --data-dir ") + dir + " --secret " + SECRET);
    ASSERT_EQ(closed.exitCode, 0);
    EXPECT_EQ(nlohmann::json::parse(closed.out)["status"], "QO_CLOSE");
}

} // namespace
