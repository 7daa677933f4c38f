#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "framework/DeploymentConfig.h"
#include "platform/store/FileSystem.h"
#include "platform/store/SettingsStore.h"

// A private asset folder with its own deployment settings and a real settings-store file, both
// removed afterwards; FRANDLE_SAVE_PASSWORD is cleared for the test and restored after it.
class SaveFixture : public testing::Test {
protected:
    static constexpr const char* PASSWORD = "testpassw0rd";

    void SetUp() override
    {
        static int counter = 0;
        m_folder = std::filesystem::temp_directory_path()
            / ("frandle-save-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(m_folder / "assets" / "config");
        m_savedAssets = FileSystem::AssetPath();
        FileSystem::SetAssetPath((m_folder / "assets").string());
        WriteConfig(std::string("{\"save_password\": \"") + PASSWORD + "\"}");
        if (const char* env = std::getenv("FRANDLE_SAVE_PASSWORD")) {
            m_savedEnv = env;
        }
        ::unsetenv("FRANDLE_SAVE_PASSWORD");
        ASSERT_TRUE(SettingsStore::Open(StorePath()));
        SettingsStore::I().DeleteAll();
    }

    void TearDown() override
    {
        SettingsStore::Close();
        if (m_savedEnv) {
            ::setenv("FRANDLE_SAVE_PASSWORD", m_savedEnv->c_str(), 1);
        }
        FileSystem::SetAssetPath(m_savedAssets);
        DeploymentConfig::Reload();
        std::filesystem::remove_all(m_folder);
    }

    void WriteConfig(const std::string& json)
    {
        ASSERT_TRUE(FileSystem::WriteAll((m_folder / "assets" / "config" / "deployment.json").string(), json));
        DeploymentConfig::Reload();
    }

    // Closes and reopens the store file, as a new process would find it.
    void Relaunch()
    {
        SettingsStore::Close();
        ASSERT_TRUE(SettingsStore::Open(StorePath()));
    }

    std::string StorePath() const { return (m_folder / "settings.db").string(); }

    std::filesystem::path m_folder;
    std::string m_savedAssets;
    std::optional<std::string> m_savedEnv;
};
