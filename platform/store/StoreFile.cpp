#include "platform/store/StoreFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"

namespace StoreFile {

namespace {

namespace fs = std::filesystem;

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value ANY) STRICT;";

// Past this many unreadable rowids in a row, what follows is taken to be lost.
constexpr int MAX_SALVAGE_MISSES = 1024;
constexpr int OPEN_BUSY_MS = 2000;

struct Statement {
    Statement(sqlite3* db, const char* sql) { rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* stmt { nullptr };
    int rc { SQLITE_OK };
};

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The first column of the first row of a one-line query, or none when it fails.
std::optional<std::string> QueryText(sqlite3* db, const char* sql)
{
    Statement q(db, sql);
    if (q.rc != SQLITE_OK || sqlite3_step(q.stmt) != SQLITE_ROW) {
        return std::nullopt;
    }
    const unsigned char* text = sqlite3_column_text(q.stmt, 0);
    return std::string(text ? reinterpret_cast<const char*>(text) : "");
}

std::optional<int32_t> QueryInt(sqlite3* db, const char* sql)
{
    Statement q(db, sql);
    if (q.rc != SQLITE_OK || sqlite3_step(q.stmt) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int(q.stmt, 0);
}

// Reads one row of (key, type, value) starting at column `first`; false for a row of unknown type.
bool ReadRow(sqlite3_stmt* stmt, int first, Rows& rows)
{
    const unsigned char* keyText = sqlite3_column_text(stmt, first);
    if (!keyText) {
        return false;
    }
    const std::string key = reinterpret_cast<const char*>(keyText);
    switch (sqlite3_column_int(stmt, first + 1)) {
    case 0: rows[key] = static_cast<int32_t>(sqlite3_column_int(stmt, first + 2)); return true;
    case 1: rows[key] = static_cast<float>(sqlite3_column_double(stmt, first + 2)); return true;
    case 2: {
        const unsigned char* text = sqlite3_column_text(stmt, first + 2);
        rows[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
        return true;
    }
    default: Log::Warning("settings store: skipping key of unknown type: " + key); return false;
    }
}

// Runs the quick check and reads every row, filling `opened`; false with the outcome set when not.
bool CheckAndLoad(sqlite3* db, Opened& opened)
{
    Statement check(db, "PRAGMA quick_check;");
    const int rc = check.rc == SQLITE_OK ? sqlite3_step(check.stmt) : check.rc;
    if (rc != SQLITE_ROW) {
        opened.outcome = IsDamage(sqlite3_errcode(db)) ? Outcome::Damaged : Outcome::Unavailable;
        return false;
    }
    const unsigned char* verdict = sqlite3_column_text(check.stmt, 0);
    if (!verdict || std::string(reinterpret_cast<const char*>(verdict)) != "ok") {
        opened.outcome = Outcome::Damaged;
        return false;
    }
    Statement select(db, "SELECT key, type, value FROM settings;");
    if (select.rc != SQLITE_OK) {
        opened.outcome = IsDamage(select.rc) ? Outcome::Damaged : Outcome::Unavailable;
        return false;
    }
    int step;
    while ((step = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        ReadRow(select.stmt, 0, opened.rows);
    }
    if (step != SQLITE_DONE) {
        opened.outcome = IsDamage(sqlite3_errcode(db)) ? Outcome::Damaged : Outcome::Unavailable;
        return false;
    }
    opened.generation = QueryInt(db, "PRAGMA user_version;").value_or(0);
    opened.lineage = QueryInt(db, "PRAGMA application_id;").value_or(0);
    return true;
}

std::string UriFor(const std::string& path, const char* query)
{
    std::string uri = "file:";
    for (char c : path) {
        if (c == '%' || c == '?' || c == '#') {
            static constexpr char HEX[] = "0123456789ABCDEF";
            uri += '%';
            uri += HEX[(static_cast<unsigned char>(c) >> 4) & 0xF];
            uri += HEX[static_cast<unsigned char>(c) & 0xF];
        } else {
            uri += c;
        }
    }
    return uri + query;
}

// Opens path without writing to it: first as a reader, then, where a reader cannot make its shared
// memory file (a read-only folder), as an unchanging file.
sqlite3* OpenReader(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
        return nullptr;
    }
    for (const char* query : { "?mode=ro", "?immutable=1" }) {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(UriFor(path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK
            && QueryText(db, "SELECT count(*) FROM sqlite_schema;")) {
            return db;
        }
        const bool damaged = db && IsDamage(sqlite3_errcode(db));
        sqlite3_close_v2(db);
        if (damaged) {
            // The content itself is bad; an unchanging view of it would be no better.
            return nullptr;
        }
    }
    return nullptr;
}

bool SyncFile(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

void RemoveCompanions(const std::string& path)
{
    std::error_code ec;
    for (const char* suffix : { "-wal", "-shm", "-journal" }) {
        fs::remove(path + suffix, ec);
    }
}

} // namespace

bool IsDamage(int resultCode)
{
    const int primary = resultCode & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

Opened OpenForWriting(const std::string& path)
{
    Opened opened;
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_regular_file(path, ec)) {
        Log::Error("settings store: " + path + " is not a file");
        opened.outcome = Outcome::Damaged;
        return opened;
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](const char* step) {
        if (opened.outcome != Outcome::Damaged) {
            opened.outcome = IsDamage(db ? sqlite3_errcode(db) : rc) ? Outcome::Damaged : Outcome::Unavailable;
        }
        const std::string why = opened.outcome == Outcome::Damaged && db && sqlite3_errcode(db) == SQLITE_OK
            ? "it fails its check"
            : (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        Log::Error(std::string("settings store: ") + path + ": " + step + ": " + why);
        sqlite3_close_v2(db);
        opened.rows.clear();
        return opened;
    };
    if (rc != SQLITE_OK) {
        return fail("open");
    }
    // Another process (a tool) may hold the file for a moment; opening waits for it, frames do not.
    sqlite3_busy_timeout(db, OPEN_BUSY_MS);
    // A store that cannot keep its WAL cannot promise what survives a kill; it waits for one that can.
    const std::optional<std::string> mode = QueryText(db, "PRAGMA journal_mode=WAL;");
    if (!mode || *mode != "wal") {
        return fail("PRAGMA journal_mode=WAL");
    }
    if (!Exec(db, "PRAGMA synchronous=NORMAL;") || !Exec(db, SCHEMA)) {
        return fail("schema");
    }
    if (!CheckAndLoad(db, opened)) {
        return fail(opened.outcome == Outcome::Damaged ? "quick check" : "read");
    }
    if (opened.lineage == 0) {
        std::random_device device;
        std::uniform_int_distribution<int32_t> pick(1, INT32_MAX);
        opened.lineage = pick(device);
        const std::string sql = "PRAGMA application_id=" + std::to_string(opened.lineage) + ";";
        if (!Exec(db, sql.c_str())) {
            return fail("PRAGMA application_id");
        }
    }
    sqlite3_busy_timeout(db, 0);
    opened.outcome = Outcome::Ok;
    opened.db = db;
    return opened;
}

Opened ReadOnly(const std::string& path)
{
    Opened opened;
    sqlite3* db = OpenReader(path);
    if (!db) {
        return opened;
    }
    if (CheckAndLoad(db, opened)) {
        opened.outcome = Outcome::Ok;
    } else {
        opened.rows.clear();
    }
    sqlite3_close_v2(db);
    return opened;
}

Rows Salvage(const std::string& path)
{
    Rows rows;
    sqlite3* db = OpenReader(path);
    if (!db) {
        return rows;
    }
    {
        Statement select(db, "SELECT rowid, key, type, value FROM settings WHERE rowid >= ?1 ORDER BY rowid;");
        int64_t next = 1;
        int misses = 0;
        while (select.rc == SQLITE_OK && misses < MAX_SALVAGE_MISSES) {
            sqlite3_reset(select.stmt);
            sqlite3_bind_int64(select.stmt, 1, next);
            int rc;
            while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
                next = sqlite3_column_int64(select.stmt, 0) + 1;
                misses = 0;
                ReadRow(select.stmt, 1, rows);
            }
            if (rc == SQLITE_DONE) {
                break;
            }
            // This rowid (or the page that leads to it) is unreadable: go on past it.
            ++next;
            ++misses;
        }
    }
    sqlite3_close_v2(db);
    return rows;
}

bool WriteCopy(sqlite3* db, const std::string& copyPath)
{
    const std::string temp = copyPath + ".tmp";
    std::error_code ec;
    fs::remove(temp, ec);
    RemoveCompanions(temp);
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(temp.c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* backup = sqlite3_backup_init(copy, "main", db, "main");
        ok = backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE;
        ok = sqlite3_backup_finish(backup) == SQLITE_OK && ok;
        // One file on its own, readable where no shared memory file can be made.
        ok = ok && Exec(copy, "PRAGMA journal_mode=DELETE;");
    }
    if (!ok) {
        Log::Error("settings store: cannot write the last good copy " + copyPath + ": "
            + (copy ? sqlite3_errmsg(copy) : "cannot open"));
    }
    sqlite3_close_v2(copy);
    ok = ok && SyncFile(temp);
    if (ok) {
        fs::rename(temp, copyPath, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
    }
    RemoveCompanions(temp);
    return ok;
}

bool WriteCopyOfFile(const std::string& path, const std::string& copyPath)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        Log::Error("settings store: cannot read " + path + " for its last good copy: " + (db ? sqlite3_errmsg(db) : "cannot open"));
        sqlite3_close_v2(db);
        return false;
    }
    // A reader of a WAL store may have to wait a moment for the store's own connection (while it
    // checkpoints, say); a commit in progress does not hold it up.
    sqlite3_busy_timeout(db, OPEN_BUSY_MS);
    const bool ok = WriteCopy(db, copyPath);
    sqlite3_close_v2(db);
    return ok;
}

bool RestoreCopy(const std::string& copyPath, const std::string& path)
{
    const std::string temp = path + ".restoring";
    std::error_code ec;
    fs::copy_file(copyPath, temp, fs::copy_options::overwrite_existing, ec);
    if (ec || !SyncFile(temp)) {
        fs::remove(temp, ec);
        return false;
    }
    // A WAL left beside the old file would be replayed into the copy.
    RemoveCompanions(path);
    fs::rename(temp, path, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

std::string SetAside(const std::string& path, const std::string& why)
{
    const std::string aside = path + "." + why + "-" + std::to_string(Clock::UtcNow().ToUnixMilliseconds());
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("settings store: cannot move " + path + " aside: " + ec.message());
        return {};
    }
    // The WAL belongs with its file: it holds the latest commits a salvage may still find.
    if (fs::exists(path + "-wal", ec)) {
        fs::rename(path + "-wal", aside + "-wal", ec);
    }
    fs::remove(path + "-shm", ec);
    return aside;
}

bool SetGeneration(sqlite3* db, int32_t generation)
{
    const std::string sql = "PRAGMA user_version=" + std::to_string(generation) + ";";
    return Exec(db, sql.c_str());
}

} // namespace StoreFile
