/*
 * Puts the settings store through damaged files, refused writes, a full disk and a killed process,
 * then checks the values it offers, the notices it queues and the files it leaves. Most tests
 * first build a store whose file is newer than its last good copy, so the values show which of the
 * two was used. Faults come from the replaceable SQLite layer or from the real system where
 * permissions allow. Retry and backup intervals pass on the game clock, which the tests step by
 * hand. Reopening the store at the end shows what really reached the disk.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/store/SettingsStore.h"
#include "tests/platform/store/FaultyVfs.h"
#include "tests/platform/store/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using Notice = SettingsStore::Notice;

// The store and the clock outlive a single test, so both are put back around each one.
class SettingsStoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override { Clock::Reset(); }
    void TearDown() override
    {
        // The store is closed while its folder still exists, and the folder is made writable again
        // in case a test stopped while it was read-only, as it could not be emptied otherwise.
        SettingsStore::Close();
        ::chmod(folder.Path().c_str(), 0755);
        Clock::Reset();
    }

    std::string Path() const { return folder.File("settings.db"); }

    // A store holding a last good copy with the "copied" values and, newer than the copy, the
    // "latest" ones; closed cleanly.
    void MakeStoreWithCopy()
    {
        ASSERT_TRUE(SettingsStore::Open(Path()));
        SettingsStore& s = SettingsStore::I();
        s.SetInt("CURR_SCORE", 100);
        s.SetInt("BEST_SCORE", 300);
        s.SetString("GRID_DATA", "copied board");
        // This is the dividing line: a score of 100 later means the copy was used, 150 means the
        // file was. BEST_SCORE does not change after it, so 300 is expected from either.
        ASSERT_TRUE(s.BackupIfDue());
        s.SetInt("CURR_SCORE", 150);
        s.SetString("GRID_DATA", "latest board");
        for (int i = 0; i < 200; ++i) {
            // Enough rows for the table and its index to need pages of their own.
            s.SetString("FILLER_" + std::to_string(i), std::string(40, 'x'));
        }
        // Ending cleanly leaves the rows in the database file itself, so tests that ruin its bytes
        // really hit the data.
        s.Flush();
        SettingsStore::Close();
    }

    // Empties the queue in order, so a second call in the same test yields just what was queued
    // since the first.
    std::vector<Notice> TakeNotices()
    {
        std::vector<Notice> out;
        while (auto n = SettingsStore::I().TakeNotice()) {
            out.push_back(*n);
        }
        return out;
    }

    // Files in the folder whose names start with settings.db.damaged or .stale.
    int SetAsideFiles() const
    {
        int n = 0;
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            const std::string name = entry.path().filename().string();
            // The marks are matched anywhere in the name. A write-ahead log set aside with its
            // database is left out, so the pair counts once.
            if ((name.find(".damaged-") != std::string::npos || name.find(".stale-") != std::string::npos)
                && name.find("-wal") == std::string::npos) {
                ++n;
            }
        }
        return n;
    }

    // The whole wait is passed as one frame of that length, so no test has to sleep through an
    // interval.
    void StepSeconds(double seconds)
    {
        Clock::BeginFrame(static_cast<float>(seconds));
    }

    // Whether this process can create files in a folder it made read-only (root can).
    bool ReadOnlyFolderStopsUs()
    {
        ::chmod(folder.Path().c_str(), 0555);
        const std::string probe = folder.File("probe");
        // The temporary stream closes at once, leaving just the answer whether the file could be
        // made. The folder is writable again on return, so a caller that wants it read-only must
        // set that itself.
        const bool created = static_cast<bool>(std::ofstream(probe));
        std::error_code ec;
        fs::remove(probe, ec);
        ::chmod(folder.Path().c_str(), 0755);
        return !created;
    }

    TempFolder folder;
};

// Opening for both reading and writing keeps the rest of the file; opening for writing alone would
// empty it. The file must exist already, as this mode does not create one.
void WriteBytes(const std::string& path, const std::string& bytes, std::streamoff at)
{
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(at);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Returns the 1-based page where the named table or index starts, or 0 if there is none. Page 1
// holds the schema, so callers insist on a number above 1 before they overwrite anything.
int RootPageOf(const std::string& path, const char* name)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE name = ?1;", -1, &q, nullptr);
    sqlite3_bind_text(q, 1, name, -1, SQLITE_STATIC);
    const int page = sqlite3_step(q) == SQLITE_ROW ? sqlite3_column_int(q, 0) : 0;
    sqlite3_finalize(q);
    sqlite3_close(db);
    return page;
}

} // namespace

// Every way the file itself can be ruined: it is set aside, the last good copy takes its place,
// whatever rows it still yields are laid over the copy, and the player hears it once.
TEST_F(SettingsStoreFaultTest, DamagedStoreOpensFromTheLastGoodCopyWithWhatItStillYields)
{
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
        int expectedScore; // 100 from the copy, 150 when the newer rows were salvaged
        const char* expectedGrid;
    };
    const Case cases[] = {
        { "truncated to its first page", [](const std::string& p) { fs::resize_file(p, 4096); }, 100, "copied board" },
        { "garbled header", [](const std::string& p) { WriteBytes(p, "garbage garbage!", 0); }, 100, "copied board" },
        { "random bytes",
            [](const std::string& p) {
                // The fixed seed gives the same bytes on every run, so a failure can be repeated.
                std::mt19937 random(7);
                std::string bytes(16384, '\0');
                for (char& c : bytes) {
                    c = static_cast<char>(random());
                }
                std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
            },
            100, "copied board" },
        { "replaced by a folder",
            [](const std::string& p) {
                fs::remove(p);
                fs::create_directory(p);
                // With a file inside, the folder can neither be opened as a database nor deleted
                // by a plain remove.
                std::ofstream(p + "/inside") << "x";
            },
            100, "copied board" },
        { "emptied to 0 bytes", [](const std::string& p) { fs::resize_file(p, 0); }, 100, "copied board" },
        { "a broken index page",
            [](const std::string& p) {
                // This is the index SQLite makes by itself for the table's key. The table's own
                // pages stay whole, so the newer rows can still be read and 150 is expected.
                const int page = RootPageOf(p, "sqlite_autoindex_settings_1");
                ASSERT_GT(page, 1);
                // Pages count from 1, so page 3 starts at byte 8192. The 8 bytes cover the start
                // of the page's header, including its type.
                WriteBytes(p, std::string(8, '\xff'), static_cast<std::streamoff>(page - 1) * 4096);
            },
            150, "latest board" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Clears the copy and the set-aside files of the previous case, which would otherwise be
        // found by this one.
        for (const auto& entry : fs::directory_iterator(folder.Path())) {
            fs::remove_all(entry.path(), ec);
        }
        MakeStoreWithCopy();
        c.damage(Path());

        Log::Capture log;
        EXPECT_TRUE(SettingsStore::Open(Path()));
        SettingsStore& s = SettingsStore::I();
        EXPECT_EQ(s.GetInt("CURR_SCORE"), c.expectedScore);
        EXPECT_EQ(s.GetInt("BEST_SCORE"), 300);
        EXPECT_EQ(s.GetString("GRID_DATA"), c.expectedGrid);
        EXPECT_EQ(TakeNotices(), std::vector<Notice> { Notice::Restored });
        EXPECT_TRUE(log.Contains("damaged"));
        EXPECT_FALSE(s.SetAsidePath().empty());
        EXPECT_TRUE(fs::exists(s.SetAsidePath())) << "the damaged file is kept for inspection";
        EXPECT_TRUE(s.IsSaving());

        // The restored store is a sound file that keeps what is written to it.
        s.SetInt("CURR_SCORE", 999);
        s.Flush();
        SettingsStore::Close();
        EXPECT_TRUE(SettingsStore::Open(Path()));
        EXPECT_EQ(SettingsStore::I().GetInt("CURR_SCORE"), 999);
        EXPECT_EQ(SettingsStore::I().GetString("GRID_DATA"), c.expectedGrid);
        // No notice on the second opening shows that the restored state was written out and is not
        // restored again.
        EXPECT_TRUE(TakeNotices().empty());
        SettingsStore::Close();
    }
}

// Finds one leaf page of the table by reading the b-tree by hand, ruins it, and expects rows from
// before and after it to survive. The filler rows make the table large enough to have several
// leaves.
TEST_F(SettingsStoreFaultTest, SalvageReadsPastARuinedPageRowByRow)
{
    MakeStoreWithCopy();
    // The table's root is an interior page; ruin the second leaf it points to.
    const int root = RootPageOf(Path(), "settings");
    ASSERT_GT(root, 1);
    std::string page(4096, '\0');
    {
        std::ifstream f(Path(), std::ios::binary);
        f.seekg(static_cast<std::streamoff>(root - 1) * 4096);
        f.read(page.data(), 4096);
    }
    ASSERT_EQ(page[0], '\x05') << "an interior table page";
    // Numbers in the database file are stored high byte first, so the bytes 0x01 0x02 read as 258.
    const auto u16 = [&](size_t at) { return (static_cast<unsigned char>(page[at]) << 8) | static_cast<unsigned char>(page[at + 1]); };
    // Bytes 3 and 4 of the page header hold the cell count. Each cell points to one child and the
    // header to one more, so two cells mean three leaves.
    ASSERT_GE(u16(3), 2) << "at least three leaves";
    // An interior page's header takes 12 bytes, followed by 2-byte cell offsets; skipping one
    // offset gives the second cell.
    const size_t cell = static_cast<size_t>(u16(12 + 2)); // the second cell's child
    // A cell of an interior table page begins with its child's page number in 4 bytes, so 00 00 00
    // 07 means page 7, which starts at byte 24576.
    const int leaf = (static_cast<unsigned char>(page[cell]) << 24) | (static_cast<unsigned char>(page[cell + 1]) << 16)
        | (static_cast<unsigned char>(page[cell + 2]) << 8) | static_cast<unsigned char>(page[cell + 3]);
    WriteBytes(Path(), std::string(64, '\xee'), static_cast<std::streamoff>(leaf - 1) * 4096);

    EXPECT_TRUE(SettingsStore::Open(Path()));
    SettingsStore& s = SettingsStore::I();
    EXPECT_EQ(s.GetInt("CURR_SCORE"), 150) << "salvaged from the first leaf, newer than the copy";
    EXPECT_EQ(s.GetString("GRID_DATA"), "latest board");
    int fillers = 0;
    for (int i = 0; i < 200; ++i) {
        fillers += s.HasKey("FILLER_" + std::to_string(i)) ? 1 : 0;
    }
    EXPECT_GT(fillers, 0) << "rows past the ruined page are read";
    EXPECT_LT(fillers, 200) << "rows on the ruined page are gone (the copy never had them)";
    EXPECT_EQ(TakeNotices(), std::vector<Notice> { Notice::Restored });
}

// The counterpart of the 0-byte case above: there a copy exists and is restored, here nothing
// points to earlier values, so the store starts empty without a notice.
TEST_F(SettingsStoreFaultTest, AnEmptyFileWithoutACopyIsANewPlayer)
{
    std::ofstream(Path()).close();
    EXPECT_TRUE(SettingsStore::Open(Path()));
    EXPECT_TRUE(SettingsStore::I().All().empty());
    EXPECT_TRUE(SettingsStore::I().SetAsidePath().empty());
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(SettingsStoreFaultTest, FullDiskAtLaunchKeepsTheFileAndPlaysOnFromMemory)
{
    MakeStoreWithCopy();
    // Made after the store was built, so the healthy file was written through the real layer and
    // the opening below meets the fault.
    FaultyVfs vfs;
    vfs.Set(FaultyVfs::Fault::Full);

    // False here means that saving is impossible, not that nothing was loaded; the values are
    // still there to play with.
    EXPECT_FALSE(SettingsStore::Open(Path())) << "nothing can be written";
    SettingsStore& s = SettingsStore::I();
    EXPECT_EQ(s.GetInt("CURR_SCORE"), 150) << "the values are read from the file, which is healthy";
    EXPECT_EQ(s.GetString("GRID_DATA"), "latest board");
    EXPECT_TRUE(s.SetAsidePath().empty());
    EXPECT_EQ(SetAsideFiles(), 0);
    EXPECT_FALSE(s.IsSaving());
    EXPECT_EQ(TakeNotices(), std::vector<Notice> { Notice::CannotSave });

    s.SetInt("CURR_SCORE", 160);
    EXPECT_FALSE(s.CommitIfDirty());
    EXPECT_EQ(s.GetInt("CURR_SCORE"), 160);
    vfs.Set(FaultyVfs::Fault::None);
    // The fault is already gone and 1 s is shorter than the retry interval, so the refusal below
    // comes from the wait and not from the disk.
    StepSeconds(1);
    EXPECT_FALSE(s.CommitIfDirty()) << "no try before the retry time";
    EXPECT_FALSE(s.IsSaving());
    StepSeconds(SettingsStore::RETRY_SECONDS);
    EXPECT_TRUE(s.CommitIfDirty());
    EXPECT_TRUE(s.IsSaving());
    EXPECT_TRUE(TakeNotices().empty()) << "the player is told once";

    SettingsStore::Close();
    EXPECT_TRUE(SettingsStore::Open(Path()));
    EXPECT_EQ(SettingsStore::I().GetInt("CURR_SCORE"), 160);
    EXPECT_EQ(SettingsStore::I().GetInt("BEST_SCORE"), 300);
    // A filler row exists in the file but not in the copy, so finding it shows that the original
    // store was kept.
    EXPECT_EQ(SettingsStore::I().GetString("FILLER_7"), std::string(40, 'x'));
}

// The same on a real file system that has run full: a small tmpfs of its own, where the process may
// mount one.
TEST_F(SettingsStoreFaultTest, FullFileSystemKeepsTheFileAndSavesOnceThereIsRoom)
{
    const std::string mountPoint = folder.File("small");
    fs::create_directory(mountPoint);
    // Mounting needs rights that an ordinary user lacks, so the test is skipped where it is
    // refused.
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=256k") != 0) {
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << "); the faulty file layer covers it";
    }
    struct Unmount {
        std::string path;
        // Detaching works even while the store still has a file open there, as after an assertion
        // that ends the test early. This local goes before the fixture's temp folder, which could
        // not be removed with a mount inside it.
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount { mountPoint };
    const std::string path = mountPoint + "/settings.db";
    ASSERT_TRUE(SettingsStore::Open(path));
    SettingsStore::I().SetInt("CURR_SCORE", 150);
    SettingsStore::I().SetInt("BEST_SCORE", 300);
    SettingsStore::Close();
    {
        // Fill every block that is left.
        std::ofstream filler(mountPoint + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        // Flushing after every block makes the full disk show at the block that no longer fits;
        // buffered writes would appear to succeed for longer.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

    EXPECT_FALSE(SettingsStore::Open(path));
    SettingsStore& s = SettingsStore::I();
    EXPECT_EQ(s.GetInt("CURR_SCORE"), 150);
    EXPECT_EQ(s.GetInt("BEST_SCORE"), 300);
    EXPECT_EQ(TakeNotices(), std::vector<Notice> { Notice::CannotSave });
    s.SetInt("CURR_SCORE", 160);
    // The retry time has passed, so the failure that follows comes from a real attempt on the full
    // disk.
    StepSeconds(SettingsStore::RETRY_SECONDS);
    EXPECT_FALSE(s.CommitIfDirty()) << "still full";
    for (const auto& entry : fs::directory_iterator(mountPoint)) {
        EXPECT_EQ(entry.path().string().find(".damaged-"), std::string::npos) << "a healthy file is never set aside";
    }

    fs::remove(mountPoint + "/filler");
    StepSeconds(SettingsStore::RETRY_SECONDS);
    EXPECT_TRUE(s.CommitIfDirty());
    SettingsStore::Close();
    ASSERT_TRUE(SettingsStore::Open(path));
    EXPECT_EQ(SettingsStore::I().GetInt("CURR_SCORE"), 160);
    EXPECT_EQ(SettingsStore::I().GetInt("BEST_SCORE"), 300);
    // Closed here because the unmount runs at the end of this body, before TearDown would close
    // the store.
    SettingsStore::Close();
}

TEST_F(SettingsStoreFaultTest, WriteFaultsDuringPlayKeepTheChangesAndRetryEveryFewSeconds)
{
    FaultyVfs vfs;
    ASSERT_TRUE(SettingsStore::Open(Path()));
    SettingsStore& s = SettingsStore::I();
    s.SetInt("CURR_SCORE", 10);
    ASSERT_TRUE(s.CommitIfDirty());

    // Both faults hit the same open store in turn, and it recovers in between. The score rises by
    // one per round, 10 to 11 to 12, which is the value looked for after reopening.
    for (FaultyVfs::Fault fault : { FaultyVfs::Fault::IoError, FaultyVfs::Fault::Full }) {
        vfs.Set(fault);
        s.SetInt("CURR_SCORE", s.GetInt("CURR_SCORE") + 1);
        EXPECT_FALSE(s.CommitIfDirty());
        EXPECT_FALSE(s.IsSaving());
        // Sampled after the first failed commit; the 60 frames that follow add up to 1 s, less
        // than the retry interval, so the count must not move although there are new changes in
        // every frame.
        const int refused = vfs.RefusedWrites();
        for (int frame = 0; frame < 60; ++frame) {
            StepSeconds(1.0 / 60);
            s.SetString("GRID_DATA", "board " + std::to_string(frame));
            EXPECT_FALSE(s.CommitIfDirty());
        }
        EXPECT_EQ(vfs.RefusedWrites(), refused) << "no write is tried between two retries";
        StepSeconds(SettingsStore::RETRY_SECONDS);
        EXPECT_FALSE(s.CommitIfDirty()) << "the retry meets the same fault";
        vfs.Set(FaultyVfs::Fault::None);
        StepSeconds(SettingsStore::RETRY_SECONDS);
        EXPECT_TRUE(s.CommitIfDirty());
        EXPECT_TRUE(s.IsSaving());
    }
    // The store failed, recovered and failed again, yet the second failure queues no notice of its
    // own.
    EXPECT_EQ(TakeNotices(), std::vector<Notice> { Notice::CannotSave }) << "told once, however often it fails";
    EXPECT_EQ(SetAsideFiles(), 0);

    SettingsStore::Close();
    ASSERT_TRUE(SettingsStore::Open(Path()));
    EXPECT_EQ(SettingsStore::I().GetInt("CURR_SCORE"), 12);
    // Changes made while saving was impossible are kept, and the last one, from frame 59, is what
    // gets written.
    EXPECT_EQ(SettingsStore::I().GetString("GRID_DATA"), "board 59");
}

// The file is ruined behind the store's back while it waits to retry. Memory holds the complete
// set of values by then, so the store is written anew from there and the older copy is not needed.
TEST_F(SettingsStoreFaultTest, AFileDamagedWhileWaitingToRetryIsRewrittenFromMemory)
{
    MakeStoreWithCopy();
    FaultyVfs vfs;
    vfs.Set(FaultyVfs::Fault::Full);
    EXPECT_FALSE(SettingsStore::Open(Path()));
    SettingsStore& s = SettingsStore::I();
    ASSERT_EQ(s.GetInt("CURR_SCORE"), 150);
    s.SetInt("CURR_SCORE", 175);
    // The fault is lifted first, so that the retry meets nothing but the damaged file.
    vfs.Set(FaultyVfs::Fault::None);
    std::ofstream(Path(), std::ios::binary | std::ios::trunc) << std::string(8192, '\x5a');

    StepSeconds(SettingsStore::RETRY_SECONDS);
    EXPECT_TRUE(s.CommitIfDirty());
    EXPECT_TRUE(s.IsSaving());
    EXPECT_FALSE(s.SetAsidePath().empty());
    EXPECT_EQ(SetAsideFiles(), 1);
    EXPECT_EQ(TakeNotices(), std::vector<Notice> { Notice::CannotSave }) << "nothing was lost, so nothing more to tell";
    SettingsStore::Close();

    ASSERT_TRUE(SettingsStore::Open(Path()));
    EXPECT_EQ(SettingsStore::I().GetInt("CURR_SCORE"), 175) << "memory held every value";
    EXPECT_EQ(SettingsStore::I().GetString("GRID_DATA"), "latest board");
    // The copy was made before the filler rows, so this row can only have come from memory.
    EXPECT_EQ(SettingsStore::I().GetString("FILLER_199"), std::string(40, 'x'));
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(SettingsStoreFaultTest, ReadOnlyFolderKeepsTheValuesInMemoryUntilItCanBeWritten)
{
    MakeStoreWithCopy();
    // Left null where real permissions do the job; otherwise it refuses to create or delete files
    // in their place.
    std::unique_ptr<FaultyVfs> vfs;
    if (ReadOnlyFolderStopsUs()) {
        ::chmod(folder.Path().c_str(), 0555);
    } else {
        // Running as root, where permissions stop nothing: the file layer refuses instead.
        vfs = std::make_unique<FaultyVfs>();
        vfs->Set(FaultyVfs::Fault::ReadOnlyFolder);
    }

    EXPECT_FALSE(SettingsStore::Open(Path()));
    SettingsStore& s = SettingsStore::I();
    EXPECT_EQ(s.GetInt("CURR_SCORE"), 150);
    EXPECT_EQ(s.GetString("GRID_DATA"), "latest board");
    EXPECT_EQ(TakeNotices(), std::vector<Notice> { Notice::CannotSave });
    EXPECT_EQ(SetAsideFiles(), 0);
    s.SetInt("CURR_SCORE", 170);
    EXPECT_FALSE(s.CommitIfDirty());
    // The interval is no obstacle here, since this session has made no copy yet; it is the failed
    // saving that stops it.
    EXPECT_FALSE(s.BackupIfDue()) << "no copy is made of a store that cannot be saved";

    ::chmod(folder.Path().c_str(), 0755);
    if (vfs) {
        vfs->Set(FaultyVfs::Fault::None);
    }
    StepSeconds(SettingsStore::RETRY_SECONDS);
    EXPECT_TRUE(s.CommitIfDirty());
    SettingsStore::Close();
    ASSERT_TRUE(SettingsStore::Open(Path()));
    EXPECT_EQ(SettingsStore::I().GetInt("CURR_SCORE"), 170);
}

TEST_F(SettingsStoreFaultTest, PowerLossThatDropsTheWalFallsBackToTheNewerCopy)
{
    {
        // The first session ends cleanly, so its values are in the database file itself.
        ASSERT_TRUE(SettingsStore::Open(Path()));
        SettingsStore::I().SetInt("CURR_SCORE", 50);
        SettingsStore::I().SetInt("BEST_SCORE", 50);
        SettingsStore::Close();
    }
    // The store is closed at this point, which matters because an open SQLite connection must not
    // be carried across a fork. The child opens its own and dies without closing it, so its
    // write-ahead log stays behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore::Open(Path());
        SettingsStore::I().SetInt("CURR_SCORE", 100);
        SettingsStore::I().SetInt("BEST_SCORE", 100);
        // The copy now holds 100 for both keys. The 120 that follows goes to the log and not to
        // the copy, so it is lost with the log.
        SettingsStore::I().BackupIfDue(); // a level start
        SettingsStore::I().SetInt("CURR_SCORE", 120);
        SettingsStore::I().CommitIfDirty();
        ::kill(::getpid(), SIGKILL);
        // Keeps the child from running on into the rest of the test program should the signal fail
        // to end it.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child was killed and did not exit by itself, as a normal exit would not be
    // the crash this test needs.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_TRUE(fs::exists(Path() + "-wal"));
    // With the log gone the file is still a sound database, but it holds the first session's 50
    // while the copy holds 100. Being readable is therefore not enough; the store has to notice
    // that the copy is newer.
    fs::remove(Path() + "-wal");
    fs::remove(Path() + "-shm");

    EXPECT_TRUE(SettingsStore::Open(Path()));
    EXPECT_EQ(SettingsStore::I().GetInt("CURR_SCORE"), 100) << "the copy from the level start, not the older file";
    EXPECT_EQ(SettingsStore::I().GetInt("BEST_SCORE"), 100);
    EXPECT_EQ(TakeNotices(), std::vector<Notice> { Notice::Restored });
    SettingsStore::Close();

    // A file that holds everything its copy does is opened as it is.
    ASSERT_TRUE(SettingsStore::Open(Path()));
    EXPECT_EQ(SettingsStore::I().GetInt("CURR_SCORE"), 100);
    EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(SettingsStoreFaultTest, TheLastGoodCopyIsRefreshedAtMostEveryFewSeconds)
{
    ASSERT_TRUE(SettingsStore::Open(Path()));
    SettingsStore& s = SettingsStore::I();
    s.SetInt("CURR_SCORE", 1);
    EXPECT_TRUE(s.BackupIfDue());
    s.SetInt("CURR_SCORE", 2);
    // Half an interval is too soon. With the full interval added below, one and a half have passed
    // since the first copy, so the second is due and takes the value 2.
    StepSeconds(SettingsStore::BACKUP_INTERVAL_SECONDS / 2);
    EXPECT_FALSE(s.BackupIfDue());
    StepSeconds(SettingsStore::BACKUP_INTERVAL_SECONDS);
    EXPECT_TRUE(s.BackupIfDue());
    s.SetInt("CURR_SCORE", 3);
    // The 3 reaches the store's own file but not the copy, which is expected to hold 2 still.
    s.Flush();

    // The copy is a sound database on its own, holding the value of the last refresh.
    const std::string copy = SettingsStore::LastGoodPath(Path());
    EXPECT_FALSE(fs::exists(copy + "-wal"));
    EXPECT_FALSE(fs::exists(copy + ".tmp"));
    sqlite3* db = nullptr;
    // Read through SQLite directly and not through the store, which could repair or replace a bad
    // file while opening it.
    ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM settings WHERE key = 'CURR_SCORE';", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(q, 0), 2);
    sqlite3_finalize(q);
    sqlite3_close(db);
}
