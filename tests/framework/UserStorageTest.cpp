/*
 * Plays whole runs of the program against the settings store and checks when UserStorage loads,
 * creates, saves and drops its two records, SaveData and LineLinksData. Launch stands for one run:
 * it clears the scene and the instance, relaunches the fixture and steps one frame. What passes
 * from run to run goes through the store, where the records lie encrypted. The dirty flags are
 * static, one per record type, and a pointer from an earlier Launch must not be used after the
 * next one.
 */
#include <gtest/gtest.h>

#include "framework/UserStorage.h"
#include "framework/WzSaver.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "tests/framework/SaveFixture.h"

namespace {

// Both keys are the prefix "wz_savedata" followed by the record's tag. They are spelled out here,
// so a changed prefix or tag, which would orphan existing saves, shows up in these tests.
const std::string SAVE_KEY = "wz_savedataSaveData";
const std::string LINKS_KEY = "wz_savedataLineLinksData";

class UserStorageTest : public SaveFixture {
protected:
    void SetUp() override
    {
        SaveFixture::SetUp();
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        UserStorage::ResetForTests();
    }
    void TearDown() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        UserStorage::ResetForTests();
        // NoRecordsOnceQuitting raises this process-wide flag, and a test that stops halfway would
        // otherwise pass it on to the next one.
        Application::SetApplicationQuitting(false);
        SaveFixture::TearDown();
    }

    // One run of the program: the storage is created, lives a frame, and the process ends.
    UserStorage* Launch()
    {
        // Resetting the scene destroys the storage of the run before, so the Instance call below
        // cannot answer with the old one.
        SceneManager::Reset();
        UserStorage::ResetForTests();
        Relaunch();
        UserStorage* storage = UserStorage::Instance();
        m_app.Step(1.f / 60);
        return storage;
    }

    Application m_app;
};

TEST_F(UserStorageTest, FirstRunCreatesAndSavesBothRecords)
{
    Log::Capture capture;
    UserStorage* storage = Launch();
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->GetGameObject().GetName(), "UserStorage(Singleton)");
    int firstLoads = 0;
    // Both records log the same sentence, so finding it once proves little. The search restarts
    // one character after each hit and counts the hits.
    for (size_t at = capture.Text().find("First load game m_data!"); at != std::string::npos;
         at = capture.Text().find("First load game m_data!", at + 1)) {
        ++firstLoads;
    }
    EXPECT_EQ(firstLoads, 2) << "once per record";
    std::string plain;
    ASSERT_TRUE(WzSaver::TryDecrypt(SettingsStore::I().GetString(SAVE_KEY), PASSWORD, plain));
    EXPECT_EQ(plain, "{\"m_lastLevelPlayed\":0}");
    ASSERT_TRUE(WzSaver::TryDecrypt(SettingsStore::I().GetString(LINKS_KEY), PASSWORD, plain));
    EXPECT_EQ(plain, "{\"m_saveLvl\":-1,\"m_percentage\":0,\"m_timer\":0,\"m_cancelCount\":0}");
    EXPECT_EQ(storage->GetRunApp(), 1);
    EXPECT_EQ(SettingsStore::I().GetInt(UserStorage::RUN_APP), 1);
    EXPECT_FALSE(SaveData::IsDirty);
    EXPECT_FALSE(LineLinksData::IsDirty);
}

TEST_F(UserStorageTest, LaterRunsLoadWithoutWritingAndCountRuns)
{
    UserStorage* first = Launch();
    // The order matters: change the field, raise the static flag, then save. Save passes over a
    // record whose flag is down, and the change would be lost with the run.
    first->m_data.m_lastLevelPlayed = 9;
    SaveData::IsDirty = true;
    first->Save();
    const std::string savedText = SettingsStore::I().GetString(SAVE_KEY);
    const std::string linksText = SettingsStore::I().GetString(LINKS_KEY);

    UserStorage* second = Launch();
    EXPECT_EQ(second->m_data.m_lastLevelPlayed, 9);
    EXPECT_EQ(UserStorage::Data()->m_lastLevelPlayed, 9);
    EXPECT_EQ(UserStorage::LineLinksData()->m_saveLvl, -1);
    // A fresh IV would change the stored text: equal texts mean nothing was written at creation.
    EXPECT_EQ(SettingsStore::I().GetString(SAVE_KEY), savedText);
    EXPECT_EQ(SettingsStore::I().GetString(LINKS_KEY), linksText);
    EXPECT_EQ(second->GetRunApp(), 2);
    EXPECT_EQ(Launch()->GetRunApp(), 3);
}

TEST_F(UserStorageTest, SaveWritesOnlyDirtyRecords)
{
    UserStorage* storage = Launch();
    const std::string linksText = SettingsStore::I().GetString(LINKS_KEY);
    storage->m_data.m_lastLevelPlayed = 4;
    SaveData::IsDirty = true;
    storage->Save();
    // The links flag is down, so its text has to stay the same to the last character; a rewrite
    // would bring a fresh IV and another text.
    EXPECT_EQ(SettingsStore::I().GetString(LINKS_KEY), linksText);
    EXPECT_EQ(WzSaver::Load<SaveData>(SaveData::TAG)->m_lastLevelPlayed, 4);
    EXPECT_FALSE(SaveData::IsDirty);
}

TEST_F(UserStorageTest, UnreadableEntryIsReplacedByANewRecord)
{
    // This is a well-formed record under a password the storage does not use. It cannot be opened,
    // so the player starts at level 0 instead of 5, and the entry is overwritten with a record
    // that opens under the current password.
    SettingsStore::I().SetString(SAVE_KEY, WzSaver::Encrypt("{\"m_lastLevelPlayed\":5}", "someone-else").Value());
    SettingsStore::I().Flush();
    UserStorage* storage = Launch();
    EXPECT_EQ(storage->m_data.m_lastLevelPlayed, 0);
    std::string plain;
    EXPECT_TRUE(WzSaver::TryDecrypt(SettingsStore::I().GetString(SAVE_KEY), PASSWORD, plain));
    EXPECT_EQ(plain, "{\"m_lastLevelPlayed\":0}");
}

TEST_F(UserStorageTest, ResetDataMakesTheNextLaunchAFirstRun)
{
    UserStorage* storage = Launch();
    Launch();
    // The second Launch destroyed the object the first pointer referred to, so the instance is
    // fetched again. Two launches also bring the run count to 2, which makes the 1 after the reset
    // meaningful.
    storage = UserStorage::Instance();
    storage->m_data.m_lastLevelPlayed = 6;
    // A key outside both records, to show that ResetData clears other settings as well.
    SettingsStore::I().SetInt("CURR_SCORE", 120);
    storage->ResetData();
    EXPECT_EQ(storage->m_data.m_lastLevelPlayed, 0);
    EXPECT_FALSE(SettingsStore::I().HasKey("CURR_SCORE"));
    EXPECT_FALSE(SettingsStore::I().HasKey(UserStorage::RUN_APP));
    SettingsStore::I().Flush();

    Log::Capture capture;
    UserStorage* next = Launch();
    EXPECT_TRUE(capture.Contains("First load game m_data!"));
    EXPECT_EQ(next->GetRunApp(), 1);
    EXPECT_TRUE(SettingsStore::I().HasKey(SAVE_KEY));
}

TEST_F(UserStorageTest, NoRecordsOnceQuitting)
{
    ASSERT_NE(Launch(), nullptr);
    Application::SetApplicationQuitting(true);
    // The instance still exists here, yet the accessors answer null once the quitting flag is up.
    // Callers have to test the pointer during shutdown.
    EXPECT_EQ(UserStorage::Data(), nullptr);
    EXPECT_EQ(UserStorage::LineLinksData(), nullptr);
    Application::SetApplicationQuitting(false);
    SceneManager::Reset(); // destroys the instance
    // With the flag down and the instance gone the answer is null too: Data does not create a
    // storage on demand.
    EXPECT_EQ(UserStorage::Data(), nullptr);
}

} // namespace
