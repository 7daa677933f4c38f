#include "platform/store/SettingsStore.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>

#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"

namespace {

std::unique_ptr<SettingsStore>& Instance()
{
    static std::unique_ptr<SettingsStore> store = std::make_unique<SettingsStore>();
    return store;
}

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS settings ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value ANY) STRICT;";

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

// RAII for a prepared statement.
struct Statement {
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* stmt { nullptr };
};

} // namespace

SettingsStore::SettingsStore() = default;

SettingsStore::~SettingsStore() { CloseDatabase(); }

SettingsStore& SettingsStore::I() { return *Instance(); }

bool SettingsStore::Open(const std::string& path)
{
    Close();
    auto store = std::make_unique<SettingsStore>();
    if (!store->OpenFile(path)) {
        return false;
    }
    Instance() = std::move(store);
    return true;
}

void SettingsStore::Close()
{
    if (Instance()->m_db) {
        Instance()->Flush();
    }
    Instance() = std::make_unique<SettingsStore>();
}

void SettingsStore::CloseDatabase()
{
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_remove);
    m_upsert = nullptr;
    m_remove = nullptr;
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

bool SettingsStore::OpenFile(const std::string& path)
{
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::filesystem::create_directories(parent, ec);
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
        m_path = path;
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK
            && Exec(m_db, "PRAGMA journal_mode=WAL;") && Exec(m_db, "PRAGMA synchronous=NORMAL;")
            && Exec(m_db, SCHEMA) && LoadAll()) {
            return true;
        }
        CloseDatabase();
        m_values.clear();
        if (attempt == 1) {
            break;
        }
        // The file is not a usable store: keep it for inspection and start a fresh one, so the game
        // runs on rather than failing on every launch.
        m_setAsidePath = path + ".damaged-" + std::to_string(Clock::UtcNow().ToUnixMilliseconds());
        std::filesystem::rename(path, m_setAsidePath, ec);
        std::filesystem::remove(path + "-wal", ec);
        std::filesystem::remove(path + "-shm", ec);
        Log::Error("settings store: " + path + " is damaged; moved it to " + m_setAsidePath + " and started a fresh store");
    }
    Log::Error("settings store: cannot open " + path + "; keeping settings in memory only");
    m_path.clear();
    return false;
}

bool SettingsStore::LoadAll()
{
    Statement check(m_db, "PRAGMA quick_check;");
    if (!check.stmt || sqlite3_step(check.stmt) != SQLITE_ROW
        || std::string(reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0))) != "ok") {
        return false;
    }
    Statement select(m_db, "SELECT key, type, value FROM settings;");
    if (!select.stmt) {
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.stmt)) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(select.stmt, 0));
        switch (static_cast<ValueType>(sqlite3_column_int(select.stmt, 1))) {
        case ValueType::Int: m_values[key] = static_cast<int32_t>(sqlite3_column_int(select.stmt, 2)); break;
        case ValueType::Float: m_values[key] = static_cast<float>(sqlite3_column_double(select.stmt, 2)); break;
        case ValueType::String: {
            const unsigned char* text = sqlite3_column_text(select.stmt, 2);
            m_values[key] = std::string(text ? reinterpret_cast<const char*>(text) : "");
            break;
        }
        default: Log::Warning("settings store: skipping key of unknown type: " + key); break;
        }
    }
    return rc == SQLITE_DONE;
}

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
    m_pending.insert_or_assign(std::string(key), std::nullopt);
}

void SettingsStore::DeleteAll()
{
    m_values.clear();
    m_pending.clear();
    m_deleteAll = true;
}

void SettingsStore::Flush() { CommitIfDirty(); }

bool SettingsStore::CommitIfDirty()
{
    if (!IsDirty()) {
        return false;
    }
    if (!m_db) {
        m_pending.clear();
        m_deleteAll = false;
        return false;
    }
    if (!Exec(m_db, "BEGIN IMMEDIATE;")) {
        return false; // keep the changes pending; the next frame tries again
    }
    bool ok = true;
    if (m_deleteAll) {
        ok = Exec(m_db, "DELETE FROM settings;");
    }
    ok = ok && PrepareCommitStatements();
    for (auto it = m_pending.begin(); ok && it != m_pending.end(); ++it) {
        const auto& [key, value] = *it;
        sqlite3_stmt* stmt = value ? m_upsert : m_remove;
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
            if (const auto* i = std::get_if<int32_t>(&*value)) {
                sqlite3_bind_int(stmt, 3, *i);
            } else if (const auto* f = std::get_if<float>(&*value)) {
                sqlite3_bind_double(stmt, 3, *f);
            } else {
                const std::string& s = std::get<std::string>(*value);
                sqlite3_bind_text(stmt, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
            }
        }
        ok = sqlite3_step(stmt) == SQLITE_DONE;
        if (!ok) {
            Log::Error(std::string("settings store: cannot write ") + key + ": " + sqlite3_errmsg(m_db));
        }
    }
    // Reset, so a kept statement holds nothing of this transaction past its end.
    sqlite3_reset(m_upsert);
    sqlite3_reset(m_remove);
    if (!ok) {
        Exec(m_db, "ROLLBACK;");
        return false;
    }
    if (!Exec(m_db, "COMMIT;")) {
        Exec(m_db, "ROLLBACK;");
        return false;
    }
    m_pending.clear();
    m_deleteAll = false;
    ++m_commitCount;
    return true;
}

bool SettingsStore::PrepareCommitStatements()
{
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
