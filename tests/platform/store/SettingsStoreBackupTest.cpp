#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/runtime/Clock.h"
#include "platform/store/SettingsStore.h"
#include "platform/store/StoreFile.h"
#include "tests/platform/store/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class SettingsStoreBackupTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::Reset(); }
    void TearDown() override
    {
        SettingsStore::Close();
        Clock::Reset();
    }

    std::string Path() const { return folder.File("settings.db"); }
    std::string CopyPath() const { return SettingsStore::LastGoodPath(Path()); }

    TempFolder folder;
};

// The copy is written on its own thread while the game goes on committing to the store: it is a
// sound store of its own, holds every value committed before it began, carries the refresh count
// the store committed for it, and leaves no temporary file behind.
TEST_F(SettingsStoreBackupTest, ACopyWrittenInTheBackgroundIsWholeWhileCommitsGoOn)
{
    ASSERT_TRUE(SettingsStore::Open(Path()));
    SettingsStore& s = SettingsStore::I();
    s.SetString("PLAYER", "ada");
    s.SetInt("CURR_SCORE", 7);
    ASSERT_TRUE(s.BackupIfDue(SettingsStore::BackupWait::InBackground));
    constexpr int COMMITS = 40;
    for (int i = 0; i < COMMITS; ++i) {
        s.SetInt("CURR_SCORE", 100 + i);
        ASSERT_TRUE(s.CommitIfDirty()) << "commit " << i << " while the copy is written";
    }
    s.WaitForBackup();

    const StoreFile::Opened copy = StoreFile::ReadOnly(CopyPath());
    ASSERT_EQ(copy.outcome, StoreFile::Outcome::Ok);
    EXPECT_EQ(copy.rows.at("PLAYER"), StoreFile::Value(std::string("ada")));
    const int32_t score = std::get<int32_t>(copy.rows.at("CURR_SCORE"));
    EXPECT_TRUE(score == 7 || (score >= 100 && score < 100 + COMMITS)) << score;
    SettingsStore::Close();
    const StoreFile::Opened store = StoreFile::ReadOnly(Path());
    ASSERT_EQ(store.outcome, StoreFile::Outcome::Ok);
    EXPECT_EQ(copy.generation, store.generation);
    EXPECT_EQ(copy.lineage, store.lineage);
    EXPECT_EQ(std::get<int32_t>(store.rows.at("CURR_SCORE")), 100 + COMMITS - 1);
    EXPECT_FALSE(fs::exists(CopyPath() + ".tmp"));
}

// Closing the store right after a copy was begun waits for it; a copy asked to be written while
// one is still under way in the background waits for that one rather than sharing its file.
TEST_F(SettingsStoreBackupTest, ClosingOrCopyingAgainWaitsForTheCopyUnderWay)
{
    ASSERT_TRUE(SettingsStore::Open(Path()));
    SettingsStore::I().SetInt("CURR_SCORE", 1);
    ASSERT_TRUE(SettingsStore::I().BackupIfDue(SettingsStore::BackupWait::InBackground));
    SettingsStore::Close();
    StoreFile::Opened copy = StoreFile::ReadOnly(CopyPath());
    ASSERT_EQ(copy.outcome, StoreFile::Outcome::Ok);
    EXPECT_EQ(std::get<int32_t>(copy.rows.at("CURR_SCORE")), 1);

    ASSERT_TRUE(SettingsStore::Open(Path()));
    SettingsStore& s = SettingsStore::I();
    s.SetInt("CURR_SCORE", 2);
    ASSERT_TRUE(s.BackupIfDue(SettingsStore::BackupWait::InBackground));
    Clock::BeginFrame(float(SettingsStore::BACKUP_INTERVAL_SECONDS));
    s.SetInt("CURR_SCORE", 3);
    EXPECT_TRUE(s.BackupIfDue()) << "written before it returns, after the one under way";
    copy = StoreFile::ReadOnly(CopyPath());
    ASSERT_EQ(copy.outcome, StoreFile::Outcome::Ok);
    EXPECT_EQ(std::get<int32_t>(copy.rows.at("CURR_SCORE")), 3);
}

} // namespace
