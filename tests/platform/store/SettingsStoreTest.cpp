/*
 * Exercises a settings store that keeps typed values by key in a file, and checks what is still
 * there after a close, a killed process or a damaged file. The store is one process-wide object
 * reached through I(), so a test writes, closes and opens the same path again to see what really
 * reached the disk. Each test gets its own fixture, and so its own empty folder.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/runtime/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/platform/store/TempFolder.h"

class SettingsStoreTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the store is closed before the folder
    // holding its file is removed.
    void TearDown() override { SettingsStore::Close(); }
    TempFolder folder;
    std::string Path() const { return folder.File("settings.db"); }
};

TEST_F(SettingsStoreTest, ValuesPersistAcrossReopen)
{
    ASSERT_TRUE(SettingsStore::Open(Path()));
    SettingsStore& s = SettingsStore::I();
    s.SetInt("CURR_SCORE", 42);
    s.SetFloat("VOLUME", 0.25f);
    s.SetString("GRID_DATA", "{\"Tiles\":[0,2]}");
    // Both kinds of quote and a piece of SQL come back unchanged only if the store treats the
    // value as data.
    s.SetString("QUOTE", "it's \"quoted\"; DROP TABLE settings;--");
    s.SetInt("GONE", 1);
    s.DeleteKey("GONE");
    s.Flush();
    SettingsStore::Close();

    ASSERT_TRUE(SettingsStore::Open(Path()));
    SettingsStore& t = SettingsStore::I();
    EXPECT_EQ(t.GetInt("CURR_SCORE"), 42);
    EXPECT_FLOAT_EQ(t.GetFloat("VOLUME"), 0.25f);
    EXPECT_EQ(t.GetString("GRID_DATA"), "{\"Tiles\":[0,2]}");
    EXPECT_EQ(t.GetString("QUOTE"), "it's \"quoted\"; DROP TABLE settings;--");
    EXPECT_FALSE(t.HasKey("GONE"));
}

TEST_F(SettingsStoreTest, ReadingAnotherTypeAnswersTheDefault)
{
    SettingsStore& s = SettingsStore::I(); // the in-memory store before any Open
    s.SetString("K", "text");
    s.SetInt("N", 7);
    EXPECT_EQ(s.GetInt("K", -1), -1);
    EXPECT_FLOAT_EQ(s.GetFloat("N", 0.5f), 0.5f);
    EXPECT_EQ(s.GetString("N", "dflt"), "dflt");
    EXPECT_EQ(s.GetInt("missing", 9), 9);
    EXPECT_TRUE(s.HasKey("K"));
}

TEST_F(SettingsStoreTest, CommitsOnlyWhenSomethingChanged)
{
    ASSERT_TRUE(SettingsStore::Open(Path()));
    SettingsStore& s = SettingsStore::I();
    EXPECT_FALSE(s.CommitIfDirty());
    s.SetInt("A", 1);
    EXPECT_TRUE(s.CommitIfDirty());
    s.SetInt("A", 1); // same value: nothing to write
    EXPECT_FALSE(s.CommitIfDirty());
    s.DeleteAll();
    EXPECT_TRUE(s.CommitIfDirty());
    // Only the calls that returned true are counted: one for SetInt and one for DeleteAll.
    EXPECT_EQ(s.CommitCount(), 2);
    SettingsStore::Close();
    ASSERT_TRUE(SettingsStore::Open(Path()));
    EXPECT_FALSE(SettingsStore::I().HasKey("A"));
}

TEST_F(SettingsStoreTest, CommittedValuesSurviveSigkill)
{
    // The writing happens in a child process because SIGKILL lets no handler or destructor run, so
    // nothing can be saved on the way out.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore::Open(Path());
        SettingsStore::I().SetInt("CURR_SCORE", 1234);
        SettingsStore::I().SetString("GRID_DATA", "board");
        SettingsStore::I().CommitIfDirty();
        // Set after the commit and never committed, so the parent must not find it.
        SettingsStore::I().SetInt("UNCOMMITTED", 1);
        ::kill(::getpid(), SIGKILL);
        // Reached only if the kill fails; the child then exits normally and the WIFSIGNALED check
        // fails.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ASSERT_TRUE(SettingsStore::Open(Path()));
    EXPECT_EQ(SettingsStore::I().GetInt("CURR_SCORE"), 1234);
    EXPECT_EQ(SettingsStore::I().GetString("GRID_DATA"), "board");
    EXPECT_FALSE(SettingsStore::I().HasKey("UNCOMMITTED"));
}

TEST_F(SettingsStoreTest, DamagedFileIsSetAsideAndAFreshStoreOpens)
{
    {
        // The inner scope closes the stream, which puts the text on disk before Open reads it.
        std::ofstream junk(Path(), std::ios::binary);
        junk << "this is not a database, just some text that looks nothing like SQLite's header";
    }
    Log::Capture log;
    ASSERT_TRUE(SettingsStore::Open(Path()));
    SettingsStore& s = SettingsStore::I();
    EXPECT_TRUE(log.Contains("damaged"));
    ASSERT_FALSE(s.SetAsidePath().empty());
    std::ifstream kept(s.SetAsidePath(), std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(kept)), {});
    EXPECT_EQ(content.rfind("this is not a database", 0), 0u) << "the damaged file is kept for inspection";

    // The replacement store must work as a file at the same path, not just in memory.
    s.SetInt("CURR_SCORE", 5);
    s.Flush();
    SettingsStore::Close();
    ASSERT_TRUE(SettingsStore::Open(Path()));
    EXPECT_EQ(SettingsStore::I().GetInt("CURR_SCORE"), 5);
}
