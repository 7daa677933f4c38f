/*
 * Gives a test its own folder, an open settings store and a clock that moves only when told, so
 * results do not depend on earlier runs or the real time. SetUp has to empty the folder before it
 * opens the store. TearDown closes the store and restores the clock and the debug flag, since
 * these are shared by the whole process.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoLanguage.h"
#include "platform/runtime/Clock.h"
#include "platform/store/FileSystem.h"
#include "platform/store/SettingsStore.h"

// A fresh persistent folder with a real settings store file in it, and a manual clock, per test.
class CashSdkStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Parameterized suites and tests carry a slash in their names, which would otherwise nest
        // folders.
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        m_dir = std::filesystem::path(FRANDLE_BINARY_DIR) / "test-data" / "cash_sdk" / name;
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        FileSystem::SetPersistentDataPath(m_dir.string());
        ASSERT_TRUE(SettingsStore::Open((m_dir / "settings.db").string()));
        m_clock = Clock::UseManual(DateTime::FromParts(2024, 3, 10, 12, 0, 0), 0);
        QoBase::debug = true;
    }

    void TearDown() override
    {
        SettingsStore::Close();
        Clock::Reset();
        QoBase::debug = false;
    }

    std::string Dir() const { return m_dir.string(); }

    std::filesystem::path m_dir;
    ManualClockSource* m_clock { nullptr };
};
