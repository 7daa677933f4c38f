/*
 * Runs the built command-line tool on small tag files and checks its exit code and JSON output.
 * Code 0 stands for a complete load, 1 for a failed one, which still prints JSON, and 2 for wrong
 * usage. The fixture writes the inputs to a temporary file and deletes it after the test.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/data/ToolRun.h"

namespace {

class TagfileToolTest : public testing::Test {
protected:
    // Returns the path unquoted, so callers pass it through ToolRun::Quote. The name depends only
    // on the process id, so a second call in one test reuses the same path. Listing it twice does
    // no harm, as removing a missing file is not an error.
    std::string File(const std::string& text)
    {
        std::string path = (std::filesystem::temp_directory_path() / ("tagfile-tool-" + std::to_string(::getpid()) + ".txt")).string();
        EXPECT_TRUE(FileSystem::WriteAll(path, text));
        m_paths.push_back(path);
        return path;
    }
    void TearDown() override
    {
        for (const auto& p : m_paths) {
            std::filesystem::remove(p);
        }
    }
    std::vector<std::string> m_paths;
};

TEST_F(TagfileToolTest, DumpPrintsTheTreeInFileOrder)
{
    // The format has no escapes: in "say \"hi\"" the quote after the backslash closes the token.
    ToolRun run = ToolRun::Run("tagfile dump " + ToolRun::Quote(File(
        "Root\n{\nKey a \"[1 2]\"\nChild x\n{\nInner \"two words\" 'q'\n}\nLast \"say \\\"hi\\\"\"\n}\n")));
    EXPECT_EQ(run.code, 0) << run.err;
    // The text is compared exactly, so key order, spacing and the final newline all count.
    EXPECT_EQ(run.out,
        "{\"loaded\": true, \"root\": {\"name\": \"Root\", \"attribute\": null, \"nodes\": ["
        "{\"line\": \"Key\", \"args\": [\"a\", \"[1 2]\"]}, "
        "{\"dir\": \"Child\", \"attribute\": \"x\", \"nodes\": [{\"line\": \"Inner\", \"args\": [\"two words\", \"q\"]}]}, "
        R"({"line": "Last", "args": ["say \\", "hi\\\"\""]}]}})" "\n");
}

TEST_F(TagfileToolTest, FailedLoadStillPrintsWhatWasRead)
{
    ToolRun run = ToolRun::Run("tagfile dump " + ToolRun::Quote(File("Root\n{\nA 1\nBad a b\n{\n}\n}\n")));
    EXPECT_EQ(run.code, 1);
    nlohmann::json json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["loaded"], false);
    EXPECT_EQ(json["root"]["name"], "Root");
    // The block headed Bad a b makes the load fail, and the tree keeps just the line read before
    // it.
    ASSERT_EQ(json["root"]["nodes"].size(), 1u);
    EXPECT_EQ(json["root"]["nodes"][0]["line"], "A");

    ToolRun missing = ToolRun::Run("tagfile dump /nonexistent/file.txt");
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(nlohmann::json::parse(missing.out)["root"]["name"], "TagFile");
}

TEST_F(TagfileToolTest, OutputIsValidJsonForAnyBytes)
{
    ToolRun run = ToolRun::Run("tagfile dump " + ToolRun::Quote(File(std::string("Root\n{\nK \x7f\xff\xc3\x28 \"\\\" caf\xc3\xa9\n}\n"))));
    EXPECT_EQ(run.code, 0);
    nlohmann::json json = nlohmann::json::parse(run.out);
    // \xff is never valid in UTF-8, and \xc3 needs a continuation byte but is followed by an
    // opening bracket. Each bad byte becomes one U+FFFD (EF BF BD), and the bracket survives.
    EXPECT_EQ(json["root"]["nodes"][0]["args"][0], "\x7f\xEF\xBF\xBD\xEF\xBF\xBD(");
    EXPECT_EQ(json["root"]["nodes"][0]["args"][1], "\\");
    EXPECT_EQ(json["root"]["nodes"][0]["args"][2], "caf\xc3\xa9");
}

TEST_F(TagfileToolTest, UsageErrors)
{
    EXPECT_EQ(ToolRun::Run("tagfile").code, 2);
    EXPECT_EQ(ToolRun::Run("tagfile show x").code, 2);
}

} // namespace
