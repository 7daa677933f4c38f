#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/UserData.h"
#include "platform/store/SettingsStore.h"

// A real settings-store file in a fresh temporary folder, and a progress store with nothing cached.
class StoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        m_dir = std::filesystem::temp_directory_path()
            / ("frandle-core-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        ASSERT_TRUE(SettingsStore::Open(StorePath()));
        UserData::ForgetCache();
    }
    void TearDown() override
    {
        SettingsStore::Close();
        UserData::ForgetCache();
        std::filesystem::remove_all(m_dir);
    }
    std::string StorePath() const { return (m_dir / "settings.db").string(); }
    // What a new process sees: the file closed and opened again, and no cache.
    void RestartProcess()
    {
        SettingsStore::Close();
        UserData::ForgetCache();
        ASSERT_TRUE(SettingsStore::Open(StorePath()));
    }

    std::filesystem::path m_dir;
};
