#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;

// The reference services' data in SQLite: every request they received, the redeem reviews and the
// event log records. Handlers run on several threads, so every call takes the one lock.
class ServiceDatabase {
public:
    struct Request {
        std::string method;
        std::string path;
        std::string peer;
        nlohmann::json headers;
        std::string body;
        int64_t receivedMs { 0 };
    };

    struct Review {
        std::string reviewId;
        std::string deviceId;
        std::string gameId;
        std::string pn;
        std::string itemName;
        int64_t itemValue { 0 };
        int64_t amount { 0 };
        std::string paypalAccount;
        std::string email;
        std::string configVersion;
        std::string achievement; // JSON text
        int64_t createdMs { 0 };
    };

    enum class ReviewStatus { Pending, Approved, Rejected };

    // ":memory:" or empty keeps everything in memory.
    static std::unique_ptr<ServiceDatabase> Open(const std::string& path, std::string& error);
    ~ServiceDatabase();
    ServiceDatabase(const ServiceDatabase&) = delete;
    ServiceDatabase& operator=(const ServiceDatabase&) = delete;

    int64_t AddRequest(const Request& request);
    // What the service answered; signOk is none where no signature is checked.
    void FinishRequest(int64_t id, int status, std::optional<bool> signOk, const std::string& note);
    void AddLogRecord(int64_t requestId, const std::string& recordJson);

    // Stores the review unless the device has one pending; then gives that pending review's id.
    std::optional<std::string> AddReviewUnlessPending(const Review& review);
    // The first answer given to a redeem request carrying an idempotency key, and the MD5 of that
    // request's body, so a repeat is answered the same and a reused key with another body is seen.
    struct StoredAnswer {
        std::string requestMd5;
        int status { 0 };
        std::string body;
    };
    std::optional<StoredAnswer> FindReviewAnswer(const std::string& key) const;
    // Keeps the first answer for a key; a later one for the same key is ignored.
    void SaveReviewAnswer(const std::string& key, const StoredAnswer& answer);

    // False when there is no pending review with that id.
    bool ResolveReview(const std::string& reviewId, ReviewStatus status);

    // Everything stored, for the admin answers; pathFilter keeps only requests to that path.
    nlohmann::json Requests(const std::string& pathFilter) const;
    nlohmann::json Reviews() const;
    nlohmann::json LogRecords() const;

    void Clear();

private:
    explicit ServiceDatabase(sqlite3* db) : m_db(db) { }
    bool Execute(const char* sql) const;

    sqlite3* m_db { nullptr };
    mutable std::mutex m_mutex;
};
