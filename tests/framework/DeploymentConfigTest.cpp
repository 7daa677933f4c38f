/*
 * Checks where a deployment setting comes from: a non-empty environment variable wins, then the
 * JSON file, then the caller's fallback. The fixture gives each test its own asset folder and
 * clears the save password variable, so the surrounding environment cannot decide the outcome. The
 * last test reads the packaged file instead.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/DeploymentConfig.h"
#include "tests/framework/SaveFixture.h"

namespace {

using DeploymentConfigTest = SaveFixture;

TEST_F(DeploymentConfigTest, FileValuesEnvironmentOverridesAndFallbacks)
{
    WriteConfig(R"({"save_password": "filepass", "port": 8765, "flag": true, "empty": "", "nested": {"a": 1}})");
    EXPECT_EQ(DeploymentConfig::Get("save_password", "FRANDLE_SAVE_PASSWORD"), "filepass");
    EXPECT_EQ(DeploymentConfig::SavePassword(), "filepass");
    // A null variable name leaves the environment out. Numbers and booleans come back as their
    // JSON text, and an empty string counts as a value, so its fallback is not used; an object
    // does not count and gives the fallback.
    EXPECT_EQ(DeploymentConfig::Get("port", nullptr), "8765");
    EXPECT_EQ(DeploymentConfig::Get("flag", nullptr), "true");
    EXPECT_EQ(DeploymentConfig::Get("empty", nullptr, "fb"), "");
    EXPECT_EQ(DeploymentConfig::Get("missing", nullptr, "fallback"), "fallback");
    EXPECT_EQ(DeploymentConfig::Get("nested", nullptr, "fb"), "fb");

    ::setenv("FRANDLE_SAVE_PASSWORD", "envpass", 1);
    EXPECT_EQ(DeploymentConfig::SavePassword(), "envpass");
    // An empty variable does not override.
    ::setenv("FRANDLE_SAVE_PASSWORD", "", 1);
    EXPECT_EQ(DeploymentConfig::SavePassword(), "filepass");
    ::unsetenv("FRANDLE_SAVE_PASSWORD");
    ::setenv("FRANDLE_TEST_ONLY_SETTING", "fromenv", 1);
    EXPECT_EQ(DeploymentConfig::Get("missing", "FRANDLE_TEST_ONLY_SETTING", "fallback"), "fromenv");
    ::unsetenv("FRANDLE_TEST_ONLY_SETTING");
}

TEST_F(DeploymentConfigTest, BrokenOrMissingFileFallsBack)
{
    WriteConfig("{ not json");
    EXPECT_EQ(DeploymentConfig::Get("save_password", nullptr, "fb"), "fb");
    WriteConfig("[1, 2]");
    EXPECT_EQ(DeploymentConfig::Get("save_password", nullptr, "fb"), "fb");
    // Deleting the file bypasses WriteConfig, so the reload has to be asked for here.
    std::filesystem::remove(m_folder / "assets" / "config" / "deployment.json");
    DeploymentConfig::Reload();
    EXPECT_EQ(DeploymentConfig::SavePassword(), "");
}

TEST_F(DeploymentConfigTest, ChangingTheAssetFolderReadsItsFile)
{
    EXPECT_EQ(DeploymentConfig::SavePassword(), PASSWORD);
    // There is deliberately no Reload call: changing the asset path must be enough to switch
    // files. TearDown puts the earlier path back.
    FileSystem::SetAssetPath(FRANDLE_TEST_ASSET_DIR);
    EXPECT_NE(DeploymentConfig::SavePassword(), PASSWORD);
}

TEST(PackagedDeploymentConfig, ShipsDevelopmentValues)
{
    // Parses the file from the source tree directly, so neither environment variables nor the
    // current asset path can affect the values.
    auto text = FileSystem::ReadAll(FRANDLE_SOURCE_DIR "/assets/config/deployment.json");
    ASSERT_TRUE(text);
    nlohmann::json json = nlohmann::json::parse(*text);
    std::string password = json.at("save_password");
    EXPECT_EQ(password.size(), 11u);
    for (char c : password) {
        EXPECT_TRUE(c >= 'a' && c <= 'z') << password;
    }
    EXPECT_EQ(json.at("cashout_host"), "http://127.0.0.1:8765");
    EXPECT_EQ(json.at("cashout_secret"), "devsecretabcdefghi");
}

} // namespace
