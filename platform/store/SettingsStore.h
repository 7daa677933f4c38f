#pragma once
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The key-value settings store: integers, floats and strings under text keys, in SQLite (WAL).
// Reads and writes go to memory at once; the changed keys are written in one transaction at Flush()
// and at the end of every frame that changed something, so a killed process loses at most one frame.
//
// Memory is the truth while the game runs; the file follows it. Only corruption is damage: a
// damaged file is set aside, the last good copy (refreshed at safe moments through BackupIfDue) is
// opened in its place and the rows the damaged file still yields are laid over it. Any other fault
// (a full disk, an I/O error, a read-only folder) leaves the file alone: the values stay in memory,
// the changes stay pending, and writing is tried again every RETRY_SECONDS of frame time.
// What the player should hear about comes out once through TakeNotice(); the store does not know
// how the game says it.
class SettingsStore {
public:
    enum class ValueType { Int, Float, String };
    using Value = std::variant<int32_t, float, std::string>;
    enum class Notice {
        CannotSave, // progress cannot be saved right now; told once per launch
        Restored, // the file was damaged or had lost commits; progress came back from the last good copy
    };

    // Seconds of unscaled frame time between two tries at writing after a fault.
    static constexpr double RETRY_SECONDS = 5;
    // The last good copy is refreshed at most this often, in seconds of unscaled frame time.
    static constexpr double BACKUP_INTERVAL_SECONDS = 5;

    // The process-wide store. Until Open() it is an in-memory store, so nothing ever crashes.
    static SettingsStore& I();
    // Opens (or creates) the store file, as described above. The opened store is installed whatever
    // happens; answers false when it could not be opened for writing and runs from memory for now.
    static bool Open(const std::string& path);
    // The last good copy kept beside the store file.
    static std::string LastGoodPath(const std::string& path) { return path + ".last-good"; }
    // Commits and closes the file; the in-memory store takes over.
    static void Close();

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Writes every pending change now.
    void Flush();

    // Called by the frame loop; commits when something changed. Returns true when it committed.
    bool CommitIfDirty();
    bool IsDirty() const { return !m_pending.empty() || m_deleteAll; }
    int64_t CommitCount() const { return m_commitCount; }
    const std::string& Path() const { return m_path; }
    // Every key with its value, for tools.
    const std::map<std::string, Value, std::less<>>& All() const { return m_values; }
    // Set when opening found a damaged file and moved it to this path.
    const std::string& SetAsidePath() const { return m_setAsidePath; }
    // False while writes fail and wait for the next try.
    bool IsSaving() const { return m_db != nullptr && !m_failing; }
    // The next thing to tell the player, once each.
    std::optional<Notice> TakeNotice();
    // How BackupIfDue writes the copy: before it returns, or on a thread of its own, so a frame does
    // not wait for the copy's writes and syncs (a level start). A copy begun in the background is
    // in place once WaitForBackup returns, and by the time the store closes.
    enum class BackupWait { UntilWritten, InBackground };
    // Commits and refreshes the last good copy, unless it was refreshed less than
    // BACKUP_INTERVAL_SECONDS ago, the store is not saving, or a copy is still being written in
    // the background. Answers true when it wrote the copy (or began writing it in the background).
    bool BackupIfDue(BackupWait wait = BackupWait::UntilWritten);
    // Returns once no copy is being written in the background.
    void WaitForBackup();

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    void OpenFile();
    // Brings the file back after a fault: reopens it (recovering it when it turns out damaged) and
    // lays the pending changes over what it holds.
    bool Reconnect();
    void Recover(bool damaged);
    void Adopt(sqlite3* db, std::map<std::string, Value, std::less<>> rows);
    bool WritePending();
    void StartFailing(const std::string& why);
    void Tell(Notice notice);
    void Put(std::string_view key, Value value);
    void CloseDatabase();
    // The commit's statements, prepared on the first commit and kept until the database closes.
    bool PrepareCommitStatements();
    // Runs a kept statement without parameters (a transaction's begin or commit), preparing it on first use.
    bool RunKept(sqlite3_stmt*& statement, const char* sql);

    // A copy being written in the background, and whether it has finished.
    std::thread m_backup;
    std::atomic<bool> m_backupRunning { false };
    sqlite3* m_db { nullptr };
    bool m_failing { false };
    double m_nextTry { 0 };
    double m_lastBackup { -1 };
    int32_t m_generation { 0 };
    bool m_toldCannotSave { false };
    std::vector<Notice> m_notices;
    sqlite3_stmt* m_upsert { nullptr };
    sqlite3_stmt* m_remove { nullptr };
    sqlite3_stmt* m_begin { nullptr };
    sqlite3_stmt* m_commit { nullptr };
    std::string m_path;
    std::string m_setAsidePath;
    std::map<std::string, Value, std::less<>> m_values;
    // Keys changed since the last commit; a missing value means the key was deleted.
    std::map<std::string, std::optional<Value>, std::less<>> m_pending;
    bool m_deleteAll { false };
    int64_t m_commitCount { 0 };
};
