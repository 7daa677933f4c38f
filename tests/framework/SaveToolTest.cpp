/*
 * Runs the save encrypt and save decrypt commands through ToolRun and judges each run by its exit
 * code, its output and its error text. Results are also opened with WzSaver::TryDecrypt, so the
 * tool and the library have to agree on one record format. Exit code 0 means done, 1 a text that
 * cannot be decrypted, and 2 a run without a subcommand or without a password to be found.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/WzSaver.h"
#include "tests/data/ToolRun.h"

namespace {

TEST(SaveToolTest, EncryptThenDecryptRoundTrips)
{
    const std::string plain = "{\"m_saveLvl\":3,\"m_percentage\":50,\"m_timer\":0,\"m_cancelCount\":1}";
    // The later checks feed on this output, so a failed run stops the test here and shows the
    // tool's own error text.
    ToolRun encrypted = ToolRun::Run("save encrypt --password toolpass", plain);
    ASSERT_EQ(encrypted.code, 0) << encrypted.err;
    std::string text;
    EXPECT_TRUE(WzSaver::TryDecrypt(encrypted.out, "toolpass", text));
    EXPECT_EQ(text, plain);
    ToolRun decrypted = ToolRun::Run("save decrypt --password toolpass", encrypted.out);
    EXPECT_EQ(decrypted.code, 0) << decrypted.err;
    EXPECT_EQ(decrypted.out, plain);
}

TEST(SaveToolTest, DecryptsARecordMadeByOpenssl)
{
    auto vectors = nlohmann::json::parse(*FileSystem::ReadAll(FRANDLE_SOURCE_DIR "/tests/framework/data/save_vectors.json"));
    const auto& v = vectors["vectors"][0];
    // The record is given with a line end behind it, as a text file or a pipe would deliver it;
    // decrypting has to put up with that.
    ToolRun run = ToolRun::Run("save decrypt --password " + ToolRun::Quote(v["password"]), v["record"].get<std::string>() + "\n");
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, v["plaintext"].get<std::string>());
}

TEST(SaveToolTest, UndecryptableTextsExitOneWithAOneLineReason)
{
    // The IV is random, and a wrong key passes the padding check about once in 256 records (the
    // noise is then refused as text, and in a rare record it even decodes): use a record the wrong
    // password does not open, and take either reason for it.
    std::string record;
    std::string opened;
    // Each turn encrypts under a new IV, so the loop ends as soon as one record refuses the wrong
    // password.
    do {
        record = WzSaver::Encrypt("{\"a\":1}", "right").Value();
    } while (WzSaver::TryDecrypt(record, "wrong", opened));
    // Each input fails at a later stage than the one below it would suggest: "AAAA" is good Base64
    // but decodes to 3 bytes, too few for the 8-byte IV. A bar separates two accepted reasons.
    const std::pair<std::string, std::string> cases[] = {
        { record, "padding|not valid text" },
        { "@@@@", "Base64" },
        { "AAAA", "IV" },
        { "", "empty input" },
    };
    for (const auto& [input, reason] : cases) {
        ToolRun run = ToolRun::Run("save decrypt --password wrong", input);
        EXPECT_EQ(run.code, 1) << input;
        EXPECT_EQ(run.out, "") << input;
        // For "padding|not valid text" the bar is at 7, giving "padding" and "not valid text".
        // Without a bar find answers npos, and substr(0, npos) is the whole reason.
        const size_t bar = reason.find('|');
        const bool named = run.err.find(reason.substr(0, bar)) != std::string::npos
            || (bar != std::string::npos && run.err.find(reason.substr(bar + 1)) != std::string::npos);
        EXPECT_TRUE(named) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(SaveToolTest, PasswordFromTheDeploymentSettings)
{
    ToolRun encrypted = ToolRun::Run("save encrypt", "{}", "FRANDLE_SAVE_PASSWORD=fromenv");
    ASSERT_EQ(encrypted.code, 0) << encrypted.err;
    std::string text;
    EXPECT_TRUE(WzSaver::TryDecrypt(encrypted.out, "fromenv", text));
    // Taking the variable out of the environment leaves the assets folder as the source of the
    // password; a value set on the developer's machine would otherwise win.
    ToolRun packaged = ToolRun::Run("save encrypt --assets " + ToolRun::Quote(FRANDLE_SOURCE_DIR "/assets"), "{}",
        "env -u FRANDLE_SAVE_PASSWORD");
    ASSERT_EQ(packaged.code, 0) << packaged.err;
    EXPECT_TRUE(WzSaver::TryDecrypt(packaged.out, "devsavepass", text));
    EXPECT_EQ(ToolRun::Run("save encrypt --assets /nonexistent", "{}", "env -u FRANDLE_SAVE_PASSWORD").code, 2);
    EXPECT_EQ(ToolRun::Run("save").code, 2);
}

} // namespace
