/*
 * Keeps typed settings in memory and writes changes to an SQLite file in batches. Getters read
 * only m_values; setters and deletes change it at once and note the change in m_pending or
 * m_deleteAll, which CommitIfDirty or Flush later writes in one transaction. Open loads the file,
 * and turns to the last good copy or salvaged rows if it is damaged, or empty or behind that copy.
 * When the file cannot be written, the store closes it, goes on in memory and reconnects later,
 * merging the two through Adopt. BackupIfDue refreshes the copy, on a thread of its own if asked.
 */
#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/store/StoreFile.h"

namespace {

// Holds a store from first use on, so I() has one to return before Open and after Close. Both
// replace the object, so a reference kept from I() does not outlive them.
std::unique_ptr<SettingsStore>& Instance()
{
    static std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>();
    return store;
}

bool Exec(sqlite3* db, const char* sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        Log::Error(std::string("settings store: ") + sql + ": " + (error ? error : "unknown error"));
        sqlite3_free(error);
        return false;
    }
    return true;
}

} // namespace

SettingsStore::SettingsStore() = default;

// Joins the backup thread first, because it writes m_backupRunning in this object, and a
// std::thread destroyed while joinable ends the process. Pending changes are not written here;
// Close flushes before it lets go of the store.
SettingsStore::~SettingsStore()
{
    WaitForBackup();
    CloseDatabase();
}

SettingsStore& SettingsStore::I() { return *Instance(); }

bool SettingsStore::Open(const std::string& path)
{
    // The old store saves and releases its file first, since the new one may open the same path.
    Close();
    auto store = std::make_unique<SettingsStore>();
    store->m_path = path;
    store->OpenFile();
    const bool writing = store->m_db != nullptr;
    Instance() = std::move(store);
    return writing;
}

void SettingsStore::Close()
{
    SettingsStore& store = *Instance();
    // An empty path marks the in-memory store, which has nothing to save.
    if (!store.m_path.empty()) {
        store.Flush();
        if (store.IsDirty()) {
            Log::Error("settings store: " + std::to_string(store.m_pending.size()) + " changes could not be saved to " + store.m_path);
        }
    }
    Instance() = std::make_unique<SettingsStore>();
}

// The kept statements belong to this connection, so they are finalized with it, and their null
// pointers make the next connection prepare new ones. A second call finds only nulls and does
// nothing.
void SettingsStore::CloseDatabase()
{
    for (sqlite3_stmt** kept : { &m_upsert, &m_remove, &m_begin, &m_commit }) {
        sqlite3_finalize(*kept);
        *kept = nullptr;
    }
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void SettingsStore::OpenFile()
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path parent = fs::path(m_path).parent_path();
    if (!parent.empty()) {
        fs::create_directories(parent, ec);
    }
    const std::string copy = LastGoodPath(m_path);
    const bool haveCopy = fs::is_regular_file(copy, ec);
    // A new player has no file at all; an empty file beside a copy is a store that lost its content.
    if (haveCopy && fs::is_regular_file(m_path, ec) && fs::file_size(m_path, ec) == 0 && !ec) {
        Log::Error("settings store: " + m_path + " is empty beside its last good copy");
        Recover(true);
        return;
    }
    StoreFile::Opened opened = StoreFile::OpenForWriting(m_path);
    switch (opened.outcome) {
    case StoreFile::Outcome::Ok:
        if (haveCopy) {
            // A copy that counts more refreshes than its own store saw commits the store has lost
            // (a power loss that took the WAL with it).
            const StoreFile::Opened last = StoreFile::ReadOnly(copy);
            // A copy of generation 8 beside a store at 7 means lost commits, as BackupIfDue
            // commits the number to the store before it makes the copy; 8 beside 8 is normal. A
            // copy of another lineage is not compared.
            if (last.outcome == StoreFile::Outcome::Ok && last.lineage == opened.lineage && last.generation > opened.generation) {
                Log::Error("settings store: " + m_path + " is older than its last good copy; it lost commits");
                sqlite3_close_v2(opened.db);
                Recover(false);
                return;
            }
        }
        m_generation = opened.generation;
        Adopt(opened.db, std::move(opened.rows));
        return;
    case StoreFile::Outcome::Damaged:
        Recover(true);
        return;
    case StoreFile::Outcome::Unavailable: {
        // The file may be fine; it stays where it is, and play goes on with what can be read.
        StoreFile::Opened read = StoreFile::ReadOnly(m_path);
        if (read.outcome != StoreFile::Outcome::Ok && haveCopy) {
            read = StoreFile::ReadOnly(copy);
        }
        m_values = std::move(read.rows);
        StartFailing("cannot open " + m_path + " for writing");
        return;
    }
    }
}

// Moves the file aside, puts the last good copy in its place if there is one, lays salvaged rows
// over it and writes the result at once. If the file could not be moved and is still there,
// nothing is written over it and the store goes into its retry state.
void SettingsStore::Recover(bool damaged)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const std::string copy = LastGoodPath(m_path);
    const StoreFile::Opened last = StoreFile::ReadOnly(copy);
    const bool haveCopy = last.outcome == StoreFile::Outcome::Ok;
    m_setAsidePath = StoreFile::SetAside(m_path, damaged ? "damaged" : "stale");
    // Rows of a damaged file are newer than the copy's; a stale file has nothing the copy lacks.
    StoreFile::Rows salvaged;
    if (damaged) {
        salvaged = StoreFile::Salvage(m_setAsidePath.empty() ? m_path : m_setAsidePath);
    }
    const bool recovered = haveCopy || !salvaged.empty();
    Log::Error("settings store: " + m_path + " is " + (damaged ? "damaged" : "stale") + "; "
        + (m_setAsidePath.empty() ? "it could not be moved aside" : "moved it to " + m_setAsidePath) + "; "
        + (haveCopy ? "restored the last good copy" : "no last good copy") + " and salvaged "
        + std::to_string(salvaged.size()) + " rows");

    StoreFile::Opened opened;
    if (!m_setAsidePath.empty() || !fs::exists(m_path, ec)) {
        if (!haveCopy || !StoreFile::RestoreCopy(copy, m_path)) {
            fs::remove(m_path, ec);
        }
        opened = StoreFile::OpenForWriting(m_path);
        if (opened.outcome == StoreFile::Outcome::Damaged) {
            // The copy would not open after all: start an empty file and fill it from what was read.
            StoreFile::SetAside(m_path, "damaged");
            opened = StoreFile::OpenForWriting(m_path);
        }
    }
    if (opened.outcome == StoreFile::Outcome::Ok) {
        // The higher of the two, so the next backup gets a number above that of the copy it
        // replaces.
        m_generation = std::max(opened.generation, last.generation);
        Adopt(opened.db, std::move(opened.rows));
    } else {
        m_values = last.rows;
    }
    for (auto& [key, value] : salvaged) {
        Put(key, std::move(value));
    }
    if (recovered) {
        Tell(Notice::Restored);
    }
    if (m_db) {
        WritePending();
    } else {
        StartFailing("cannot write the restored store " + m_path);
    }
}

// Takes over the open connection and merges its rows with memory. With a = 1 and b = 2 in memory,
// nothing pending and only a = 5 in the file, a becomes 5 and b = 2 becomes pending. A key deleted
// in memory has a pending entry, so the file's row does not bring it back.
void SettingsStore::Adopt(sqlite3* db, std::map<std::string, Value, std::less<>> rows)
{
    m_db = db;
    if (m_deleteAll) {
        return; // the pending wipe makes the file what memory holds
    }
    // The file speaks for the keys this run has not changed; memory's keys the file lacks are written.
    for (auto& [key, value] : rows) {
        if (m_pending.find(key) == m_pending.end()) {
            m_values.insert_or_assign(key, value);
        }
    }
    for (const auto& [key, value] : m_values) {
        if (rows.find(key) == rows.end() && m_pending.find(key) == m_pending.end()) {
            m_pending.emplace(key, value);
        }
    }
}

// Enters the retry state: no connection, values in memory, next try after RETRY_SECONDS. The log
// line comes once per outage, as m_failing stays set until Reconnect succeeds.
void SettingsStore::StartFailing(const std::string& why)
{
    if (!m_failing) {
        Log::Error("settings store: " + why + "; keeping settings in memory and trying again every "
            + std::to_string(static_cast<int>(RETRY_SECONDS)) + " s");
    }
    m_failing = true;
    CloseDatabase();
    m_nextTry = Clock::UnscaledTime() + RETRY_SECONDS;
    Tell(Notice::CannotSave);
}

// Opens the file for writing again and merges its rows into memory. It does not write what is
// pending; CommitIfDirty does that after a success.
bool SettingsStore::Reconnect()
{
    // A file set aside or written anew must not be the one a copy is being read from.
    WaitForBackup();
    StoreFile::Opened opened = StoreFile::OpenForWriting(m_path);
    if (opened.outcome == StoreFile::Outcome::Damaged) {
        // Memory holds every value, so the damaged file is only kept for inspection.
        m_setAsidePath = StoreFile::SetAside(m_path, "damaged");
        Log::Error("settings store: " + m_path + " became damaged; moved it to " + m_setAsidePath + " and writing a new one from memory");
        // A damaged file that could not be moved keeps its outcome, so it falls into the wait
        // below and is not written over.
        if (!m_setAsidePath.empty()) {
            opened = StoreFile::OpenForWriting(m_path);
        }
    }
    if (opened.outcome != StoreFile::Outcome::Ok) {
        m_nextTry = Clock::UnscaledTime() + RETRY_SECONDS;
        return false;
    }
    m_generation = std::max(m_generation, opened.generation);
    Adopt(opened.db, std::move(opened.rows));
    m_failing = false;
    Log::Info("settings store: " + m_path + " can be written again");
    return true;
}

// CannotSave is queued once in the life of the store, however many outages follow.
void SettingsStore::Tell(Notice notice)
{
    if (notice == Notice::CannotSave) {
        if (m_toldCannotSave) {
            return;
        }
        m_toldCannotSave = true;
    }
    m_notices.push_back(notice);
}

std::optional<SettingsStore::Notice> SettingsStore::TakeNotice()
{
    if (m_notices.empty()) {
        return std::nullopt;
    }
    const Notice notice = m_notices.front();
    m_notices.erase(m_notices.begin());
    return notice;
}

bool SettingsStore::BackupIfDue(BackupWait wait)
{
    const double now = Clock::UnscaledTime();
    // A negative m_lastBackup lets the first backup go ahead without waiting for the interval.
    if (!IsSaving() || (m_lastBackup >= 0 && now - m_lastBackup < BACKUP_INTERVAL_SECONDS)) {
        return false;
    }
    if (m_backupRunning) {
        if (wait == BackupWait::InBackground) {
            return false;
        }
        // Both would write the same temporary file.
        WaitForBackup();
    }
    // The copy is taken from the database, so changes in memory must be committed first. A failure
    // here leaves m_lastBackup alone and the next call tries again; a failure further down waits
    // out the interval.
    if (IsDirty() && !WritePending()) {
        return false;
    }
    m_lastBackup = now;
    // The copy carries a generation its store has committed too, unless the store later loses it.
    if (!StoreFile::SetGeneration(m_db, m_generation + 1)) {
        const int code = sqlite3_errcode(m_db);
        if (!StoreFile::IsDamage(code) && (code & 0xFF) != SQLITE_BUSY) {
            StartFailing(std::string("cannot write ") + m_path + ": " + sqlite3_errmsg(m_db));
        }
        return false;
    }
    ++m_generation;
    if (wait == BackupWait::UntilWritten) {
        return StoreFile::WriteCopy(m_db, LastGoodPath(m_path));
    }
    WaitForBackup(); // the last copy's thread has ended; this takes it back
    m_backupRunning = true;
    try {
        // The thread takes its own copy of the path and works from the file, not from m_db, which
        // the store may close meanwhile.
        m_backup = std::thread([this, path = m_path] {
            StoreFile::WriteCopyOfFile(path, LastGoodPath(path));
            m_backupRunning = false;
        });
    } catch (const std::system_error&) {
        m_backupRunning = false;
        return StoreFile::WriteCopy(m_db, LastGoodPath(m_path));
    }
    return true;
}

void SettingsStore::WaitForBackup()
{
    // A finished thread stays joinable until joined, and assigning over a joinable std::thread
    // ends the process.
    if (m_backup.joinable()) {
        m_backup.join();
    }
}

// Gives the default for a value of another type too, without converting: after SetInt with 3,
// GetFloat with default 0.5 returns 0.5. The other getters work alike.
int32_t SettingsStore::GetInt(std::string_view key, int32_t defaultValue) const
{
    auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<int32_t>(it->second)) {
        return defaultValue;
    }
    return std::get<int32_t>(it->second);
}

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const
{
    auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<float>(it->second)) {
        return defaultValue;
    }
    return std::get<float>(it->second);
}

std::string SettingsStore::GetString(std::string_view key, std::string_view defaultValue) const
{
    auto it = m_values.find(key);
    if (it == m_values.end() || !std::holds_alternative<std::string>(it->second)) {
        return std::string(defaultValue);
    }
    return std::get<std::string>(it->second);
}

// Setting the value a key already has adds nothing to write. Equality includes the type, so int 1
// over float 1 is a change.
void SettingsStore::Put(std::string_view key, Value value)
{
    auto it = m_values.find(key);
    if (it != m_values.end() && it->second == value) {
        return;
    }
    m_pending.insert_or_assign(std::string(key), value);
    m_values.insert_or_assign(std::string(key), std::move(value));
}

void SettingsStore::SetInt(std::string_view key, int32_t value) { Put(key, value); }
void SettingsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void SettingsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool SettingsStore::HasKey(std::string_view key) const { return m_values.find(key) != m_values.end(); }

void SettingsStore::DeleteKey(std::string_view key)
{
    auto it = m_values.find(key);
    if (it == m_values.end()) {
        return;
    }
    m_values.erase(it);
    // An entry without a value makes the commit delete the row. It replaces a value set earlier
    // but not yet written.
    m_pending.insert_or_assign(std::string(key), std::nullopt);
}

// Earlier pending changes are void, as the commit empties the table first. Later sets gather in
// m_pending and are written after that.
void SettingsStore::DeleteAll()
{
    m_values.clear();
    m_pending.clear();
    m_deleteAll = true;
}

void SettingsStore::Flush()
{
    if (m_failing) {
        m_nextTry = std::min(m_nextTry, Clock::UnscaledTime()); // an explicit flush tries at once
    }
    CommitIfDirty();
}

// True only when a transaction was committed. While failing, it does nothing until m_nextTry and
// then has to reconnect before it can write.
bool SettingsStore::CommitIfDirty()
{
    if (m_path.empty()) {
        // The in-memory store of a process that never opened a file.
        m_pending.clear();
        m_deleteAll = false;
        return false;
    }
    if (m_failing && (Clock::UnscaledTime() < m_nextTry || !Reconnect())) {
        return false;
    }
    if (!IsDirty()) {
        return false;
    }
    return WritePending();
}

bool SettingsStore::WritePending()
{
    if (!m_db) {
        return false;
    }
    // IMMEDIATE takes the write lock now, so another writer shows as busy here, before rows are
    // touched. The mask reduces an extended code to its primary one: 517 & 255 is 5, SQLITE_BUSY.
    if (!RunKept(m_begin, "BEGIN IMMEDIATE;")) {
        const int code = sqlite3_errcode(m_db);
        if ((code & 0xFF) != SQLITE_BUSY) {
            StartFailing(std::string("cannot write ") + m_path + ": " + sqlite3_errmsg(m_db));
        }
        return false; // busy: keep the changes pending; the next frame tries again
    }
    bool ok = true;
    // The wipe goes first, so that values set after DeleteAll survive it.
    if (m_deleteAll) {
        ok = Exec(m_db, "DELETE FROM settings;");
    }
    ok = ok && PrepareCommitStatements();
    // Bound where they lie, not copied: the pending values stay untouched until the commit is
    // over, and the bindings are cleared with the statements' reset below.
    for (auto it = m_pending.begin(); ok && it != m_pending.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* stmt = value ? m_upsert : m_remove;
        // A stepped statement refuses new bindings until it is reset.
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (value) {
            // The variant's index goes into the type column, so the order of Value's alternatives
            // is part of the file format.
            sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
            if (const auto* i = std::get_if<int32_t>(&*value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_double(stmt, 3, *f);
            } else {
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
            }
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
    }
    // Reset, so a kept statement holds nothing of this transaction past its end.
    sqlite3_reset(m_upsert);
    sqlite3_reset(m_remove);
    for (sqlite3_stmt* kept : { m_upsert, m_remove }) {
        if (kept) {
            sqlite3_clear_bindings(kept);
        }
    }
    ok = ok && RunKept(m_commit, "COMMIT;");
    if (!ok) {
        // Code and message are taken before the rollback and the close, which change or free the
        // connection's error state.
        const int code = sqlite3_errcode(m_db);
        const std::string message = sqlite3_errmsg(m_db);
        // Some errors make SQLite roll back by itself; autocommit is on again then, and another
        // ROLLBACK would fail.
        if (!sqlite3_get_autocommit(m_db)) {
            Exec(m_db, "ROLLBACK;");
        }
        if (StoreFile::IsDamage(code)) {
            // Memory holds every value: the next try moves the file aside and writes a new one.
            Log::Error("settings store: " + m_path + " is damaged: " + message);
            CloseDatabase();
            m_failing = true;
            m_nextTry = Clock::UnscaledTime();
        } else if ((code & 0xFF) != SQLITE_BUSY) {
            StartFailing("cannot write " + m_path + ": " + message);
        }
        return false;
    }
    // Cleared only after the commit, so a failed write keeps the changes for the next try.
    m_pending.clear();
    m_deleteAll = false;
    ++m_commitCount;
    return true;
}

// Runs a statement that returns no rows and resets it for the next use. A failed prepare leaves
// the pointer null, so the next call prepares anew; CloseDatabase finalizes it.
bool SettingsStore::RunKept(sqlite3_stmt*& statement, const char* sql)
{
    // Parsed once: a commit comes every few seconds of play, and parsing allocates every time.
    if (!statement && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
        Log::Error(std::string("settings store: ") + sql + ": " + sqlite3_errmsg(m_db));
        return false;
    }
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    if (!done) {
        Log::Error(std::string("settings store: ") + sql + ": " + sqlite3_errmsg(m_db));
    }
    sqlite3_reset(statement);
    return done;
}

bool SettingsStore::PrepareCommitStatements()
{
    // Either statement may be left from an earlier commit on this connection; only a missing one
    // is prepared.
    if (!m_upsert) {
        sqlite3_prepare_v3(m_db,
            "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value;",
            -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
    }
    if (!m_remove) {
        sqlite3_prepare_v3(m_db, "DELETE FROM settings WHERE key = ?1;", -1, SQLITE_PREPARE_PERSISTENT, &m_remove, nullptr);
    }
    if (!m_upsert || !m_remove) {
        Log::Error(std::string("settings store: cannot prepare the commit: ") + sqlite3_errmsg(m_db));
        return false;
    }
    return true;
}
