/*
 * Keeps requests, reviews, stored answers and log records in four SQLite tables behind one
 * connection. Open creates the tables and hands over an object that owns the connection. A request
 * is written in two steps: AddRequest stores what came in and gives its id, then FinishRequest
 * fills in the outcome under that id. Each public call on the object takes m_mutex first and
 * declares its Statement after it, so the statement is finalised before the lock is released. The
 * list methods turn whole tables into JSON arrays.
 */
#include "tools/services/ServiceDatabase.h"

#include <sqlite3.h>

#include <iostream>

namespace {

// IF NOT EXISTS lets Open run this on a file that already has the tables and keep its rows. A
// request has status 0 and a null sign_ok until FinishRequest sets them. The primary key of
// review_answers is what lets SaveReviewAnswer ignore a second answer.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS requests (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    received_ms INTEGER NOT NULL,
    method TEXT NOT NULL,
    path TEXT NOT NULL,
    peer TEXT NOT NULL,
    headers TEXT NOT NULL,
    body BLOB NOT NULL,
    status INTEGER NOT NULL DEFAULT 0,
    sign_ok INTEGER,
    note TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS reviews (
    review_id TEXT PRIMARY KEY,
    device_id TEXT NOT NULL,
    game_id TEXT NOT NULL,
    pn TEXT NOT NULL,
    item_name TEXT NOT NULL,
    item_value INTEGER NOT NULL,
    amount INTEGER NOT NULL,
    paypal_account TEXT NOT NULL,
    email TEXT NOT NULL,
    config_version TEXT NOT NULL,
    achievement TEXT NOT NULL,
    status TEXT NOT NULL,
    created_ms INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS review_answers (
    idempotency_key TEXT PRIMARY KEY,
    request_md5 TEXT NOT NULL,
    status INTEGER NOT NULL,
    body TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS log_records (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    request_id INTEGER NOT NULL,
    record TEXT NOT NULL
);
)sql";

// A prepared statement that finalises itself; values are always bound, never spliced into the SQL.
class Statement {
public:
    // Failed SQL is logged and leaves m_statement null. The Bind calls then do nothing and Step
    // and Run give false, so callers need no check of their own.
    Statement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
            std::cerr << "frandle-services: sql error: " << sqlite3_errmsg(db) << "\n";
            m_statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text)
    {
        // SQLITE_TRANSIENT makes SQLite take its own copy. Callers pass temporaries, such as the
        // dumped headers in AddRequest, which are gone before the statement runs. Parameter
        // numbers start at 1.
        if (m_statement)
            sqlite3_bind_text(m_statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& BindBlob(int index, const std::string& bytes)
    {
        // The length is passed along, so zero bytes inside a request body are kept.
        if (m_statement)
            sqlite3_bind_blob(m_statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int index, int64_t value)
    {
        if (m_statement)
            sqlite3_bind_int64(m_statement, index, value);
        return *this;
    }
    Statement& BindNull(int index)
    {
        if (m_statement)
            sqlite3_bind_null(m_statement, index);
        return *this;
    }

    // True while a row is available.
    bool Step() { return m_statement && sqlite3_step(m_statement) == SQLITE_ROW; }
    // For statements that give no rows, where success is SQLITE_DONE. Step looks for SQLITE_ROW
    // instead, so the two are not interchangeable.
    bool Run() { return m_statement && sqlite3_step(m_statement) == SQLITE_DONE; }

    // Columns count from 0, unlike parameters. These readers do not check m_statement, so call
    // them only after Step has given true.
    int64_t Int(int column) const { return sqlite3_column_int64(m_statement, column); }
    bool IsNull(int column) const { return sqlite3_column_type(m_statement, column) == SQLITE_NULL; }
    std::string Text(int column) const
    {
        // Reading as a blob serves TEXT and BLOB columns alike. The pointer is fetched before the
        // size, the order SQLite advises, and it is null for NULL or a zero-length blob, which
        // gives an empty text.
        const void* data = sqlite3_column_blob(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        return data ? std::string(static_cast<const char*>(data), static_cast<size_t>(size)) : std::string();
    }

private:
    sqlite3_stmt* m_statement { nullptr };
};

std::string Hex(const std::string& bytes)
{
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // Unsigned bytes keep the index within 0 to 15: 'A' is 0x41 and gives "41".
    for (const unsigned char c : bytes) {
        hex.push_back(DIGITS[c >> 4]);
        hex.push_back(DIGITS[c & 0x0f]);
    }
    return hex;
}

// These words are stored in reviews.status. "pending" must stay equal to the literal in the SQL of
// AddReviewUnlessPending and ResolveReview, or pending reviews would no longer be found.
const char* StatusName(ServiceDatabase::ReviewStatus status)
{
    switch (status) {
    case ServiceDatabase::ReviewStatus::Approved:
        return "approved";
    case ServiceDatabase::ReviewStatus::Rejected:
        return "rejected";
    case ServiceDatabase::ReviewStatus::Pending:
        break;
    }
    return "pending";
}

} // namespace

std::unique_ptr<ServiceDatabase> ServiceDatabase::Open(const std::string& path, std::string& error)
{
    sqlite3* db = nullptr;
    const std::string file = path.empty() ? ":memory:" : path;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        error = "cannot open the database " + file + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite can give a handle even when opening fails, so it is closed here, after its
        // message has been read. Closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // From here the object owns db, so the early returns below close it. Their error text is built
    // first, while the connection is still open.
    std::unique_ptr<ServiceDatabase> database(new ServiceDatabase(db));
    // A file must accept this statement, while for an in-memory database a failure is let pass.
    if (!database->Execute("PRAGMA journal_mode=WAL;") && file != ":memory:") {
        error = "cannot use the database " + file + ": " + sqlite3_errmsg(db);
        return nullptr;
    }
    if (!database->Execute(SCHEMA)) {
        error = "cannot create the tables in " + file + ": " + sqlite3_errmsg(db);
        return nullptr;
    }
    return database;
}

ServiceDatabase::~ServiceDatabase()
{
    // sqlite3_close refuses while statements are still open. Every Statement is local to one
    // method, so none is left by now.
    sqlite3_close(m_db);
}

// Takes no lock, because Clear calls it with m_mutex held and the mutex is not recursive. Open
// calls it before any other thread can have the object.
bool ServiceDatabase::Execute(const char* sql) const
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

int64_t ServiceDatabase::AddRequest(const Request& request)
{
    std::lock_guard lock(m_mutex);
    Statement insert(m_db, "INSERT INTO requests (received_ms, method, path, peer, headers, body) VALUES (?, ?, ?, ?, ?, ?)");
    // The replace handler swaps invalid UTF-8 in a header for a replacement character; by default
    // dump would throw.
    insert.Bind(1, request.receivedMs)
        .Bind(2, request.method)
        .Bind(3, request.path)
        .Bind(4, request.peer)
        .Bind(5, request.headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))
        .BindBlob(6, request.body);
    // Stored ids start at 1, so 0 tells the caller that nothing was stored.
    if (!insert.Run())
        return 0;
    // The last row id belongs to the connection, so it is read under the same lock as the insert.
    // Otherwise another thread's insert could change it in between.
    return sqlite3_last_insert_rowid(m_db);
}

void ServiceDatabase::FinishRequest(int64_t id, int status, std::optional<bool> signOk, const std::string& note)
{
    std::lock_guard lock(m_mutex);
    Statement update(m_db, "UPDATE requests SET status = ?, sign_ok = ?, note = ? WHERE id = ?");
    update.Bind(1, status);
    // Three cases stay apart in the column: 1 for a right signature, 0 for a wrong one, NULL for
    // none checked.
    if (signOk)
        update.Bind(2, *signOk ? 1 : 0);
    else
        update.BindNull(2);
    update.Bind(3, note).Bind(4, id).Run();
}

void ServiceDatabase::AddLogRecord(int64_t requestId, const std::string& recordJson)
{
    std::lock_guard lock(m_mutex);
    Statement insert(m_db, "INSERT INTO log_records (request_id, record) VALUES (?, ?)");
    insert.Bind(1, requestId).Bind(2, recordJson).Run();
}

// The search and the insert share one lock. Released in between, two requests from one device
// could both find nothing pending and both be stored.
std::optional<std::string> ServiceDatabase::AddReviewUnlessPending(const Review& review)
{
    std::lock_guard lock(m_mutex);
    {
        // The inner block finalises this SELECT before the insert starts. Only pending rows count,
        // so a device whose reviews are all resolved can add another.
        Statement pending(m_db, "SELECT review_id FROM reviews WHERE device_id = ? AND status = 'pending' LIMIT 1");
        pending.Bind(1, review.deviceId);
        if (pending.Step())
            return pending.Text(0);
    }
    Statement insert(m_db,
        "INSERT INTO reviews (review_id, device_id, game_id, pn, item_name, item_value, amount, paypal_account, email, "
        "config_version, achievement, status, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'pending', ?)");
    // The status is fixed to 'pending' in the SQL, so 13 columns need only 12 bound values and
    // createdMs is number 12.
    insert.Bind(1, review.reviewId)
        .Bind(2, review.deviceId)
        .Bind(3, review.gameId)
        .Bind(4, review.pn)
        .Bind(5, review.itemName)
        .Bind(6, review.itemValue)
        .Bind(7, review.amount)
        .Bind(8, review.paypalAccount)
        .Bind(9, review.email)
        .Bind(10, review.configVersion)
        .Bind(11, review.achievement)
        .Bind(12, review.createdMs);
    insert.Run();
    return std::nullopt;
}

std::optional<ServiceDatabase::StoredAnswer> ServiceDatabase::FindReviewAnswer(const std::string& key) const
{
    std::lock_guard lock(m_mutex);
    Statement select(m_db, "SELECT request_md5, status, body FROM review_answers WHERE idempotency_key = ?");
    select.Bind(1, key);
    if (!select.Step())
        return std::nullopt;
    return StoredAnswer { select.Text(0), static_cast<int>(select.Int(1)), select.Text(2) };
}

void ServiceDatabase::SaveReviewAnswer(const std::string& key, const StoredAnswer& answer)
{
    std::lock_guard lock(m_mutex);
    // OR IGNORE skips the insert when the key exists, so two threads saving the same key leave the
    // first row untouched.
    Statement insert(m_db, "INSERT OR IGNORE INTO review_answers (idempotency_key, request_md5, status, body) VALUES (?, ?, ?, ?)");
    insert.Bind(1, key).Bind(2, answer.requestMd5).Bind(3, static_cast<int64_t>(answer.status)).Bind(4, answer.body).Run();
}

bool ServiceDatabase::ResolveReview(const std::string& reviewId, ReviewStatus status)
{
    std::lock_guard lock(m_mutex);
    // The status condition makes a decision final: approving a review and then rejecting it
    // changes no row the second time.
    Statement update(m_db, "UPDATE reviews SET status = ? WHERE review_id = ? AND status = 'pending'");
    update.Bind(1, std::string(StatusName(status))).Bind(2, reviewId);
    // An UPDATE that matches no row still runs without error, so the change count is what shows
    // whether a review was resolved. It is read under the lock because it describes the
    // connection's latest change.
    return update.Run() && sqlite3_changes(m_db) == 1;
}

nlohmann::json ServiceDatabase::Requests(const std::string& pathFilter) const
{
    std::lock_guard lock(m_mutex);
    // With an empty filter the first condition holds for every row and all requests are listed.
    // Otherwise the path must match exactly. The filter is bound twice, once for each mark.
    Statement select(m_db,
        "SELECT id, received_ms, method, path, peer, headers, body, status, sign_ok, note FROM requests "
        "WHERE ? = '' OR path = ? ORDER BY id");
    select.Bind(1, pathFilter).Bind(2, pathFilter);
    nlohmann::json list = nlohmann::json::array();
    while (select.Step()) {
        nlohmann::json row;
        row["id"] = select.Int(0);
        row["received_ms"] = select.Int(1);
        row["method"] = select.Text(2);
        row["path"] = select.Text(3);
        row["peer"] = select.Text(4);
        // With exceptions turned off, text that does not parse gives a discarded value instead of
        // ending the listing with a throw.
        row["headers"] = nlohmann::json::parse(select.Text(5), nullptr, false);
        const std::string body = select.Text(6);
        row["body"] = body;
        // The hexadecimal form shows the exact bytes, also when the body is not readable text.
        row["body_hex"] = Hex(body);
        row["status"] = select.Int(7);
        // NULL becomes JSON null, so a request without a signature check is not mistaken for one
        // with a wrong signature.
        row["sign_ok"] = select.IsNull(8) ? nlohmann::json() : nlohmann::json(select.Int(8) != 0);
        row["note"] = select.Text(9);
        list.push_back(std::move(row));
    }
    return list;
}

nlohmann::json ServiceDatabase::Reviews() const
{
    std::lock_guard lock(m_mutex);
    // Reviews created in the same millisecond are ordered by rowid. The column numbers below
    // follow this list, so change both together.
    Statement select(m_db,
        "SELECT review_id, device_id, game_id, pn, item_name, item_value, amount, paypal_account, email, config_version, "
        "achievement, status, created_ms FROM reviews ORDER BY created_ms, rowid");
    nlohmann::json list = nlohmann::json::array();
    while (select.Step()) {
        nlohmann::json row;
        row["review_id"] = select.Text(0);
        row["device_id"] = select.Text(1);
        row["game_id"] = select.Text(2);
        row["pn"] = select.Text(3);
        row["item_name"] = select.Text(4);
        row["item_value"] = select.Int(5);
        row["amount"] = select.Int(6);
        row["paypal_account"] = select.Text(7);
        row["email"] = select.Text(8);
        row["config_version"] = select.Text(9);
        // Stored as JSON text and parsed again here, so the reader gets a nested object and not a
        // quoted string.
        row["achievement"] = nlohmann::json::parse(select.Text(10), nullptr, false);
        row["status"] = select.Text(11);
        row["created_ms"] = select.Int(12);
        list.push_back(std::move(row));
    }
    return list;
}

nlohmann::json ServiceDatabase::LogRecords() const
{
    std::lock_guard lock(m_mutex);
    // request_id holds the number given to AddLogRecord; the table does not enforce that such a
    // request exists.
    Statement select(m_db, "SELECT id, request_id, record FROM log_records ORDER BY id");
    nlohmann::json list = nlohmann::json::array();
    while (select.Step()) {
        nlohmann::json row;
        row["id"] = select.Int(0);
        row["request_id"] = select.Int(1);
        row["record"] = nlohmann::json::parse(select.Text(2), nullptr, false);
        list.push_back(std::move(row));
    }
    return list;
}

void ServiceDatabase::Clear()
{
    std::lock_guard lock(m_mutex);
    // sqlite_sequence holds the AUTOINCREMENT counters. Emptying it makes the next request and log
    // record start at id 1 again.
    Execute("DELETE FROM requests; DELETE FROM reviews; DELETE FROM review_answers; DELETE FROM log_records; DELETE FROM sqlite_sequence;");
}
