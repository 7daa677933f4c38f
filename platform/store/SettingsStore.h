#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

// The key-value settings store: integers, floats and strings under text keys, in SQLite (WAL).
// Reads and writes go to memory at once; the changed keys are written in one transaction at Flush()
// and at the end of every frame that changed something, so a killed process loses at most one frame.
class SettingsStore {
public:
    enum class ValueType { Int, Float, String };
    using Value = std::variant<int32_t, float, std::string>;

    // The process-wide store. Until Open() succeeds it is an in-memory store, so nothing ever crashes.
    static SettingsStore& I();
    // Opens (or creates) the store file; a damaged file is moved aside with a log line and a fresh one
    // is opened. Returns false only when no file could be opened at all (the in-memory store stays).
    static bool Open(const std::string& path);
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

    SettingsStore();
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

private:
    bool OpenFile(const std::string& path);
    bool LoadAll();
    void Put(std::string_view key, Value value);
    void CloseDatabase();
    // The commit's statements, prepared on the first commit and kept until the database closes.
    bool PrepareCommitStatements();

    sqlite3* m_db { nullptr };
    sqlite3_stmt* m_upsert { nullptr };
    sqlite3_stmt* m_remove { nullptr };
    std::string m_path;
    std::string m_setAsidePath;
    std::map<std::string, Value, std::less<>> m_values;
    // Keys changed since the last commit; a missing value means the key was deleted.
    std::map<std::string, std::optional<Value>, std::less<>> m_pending;
    bool m_deleteAll { false };
    int64_t m_commitCount { 0 };
};
