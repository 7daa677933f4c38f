#pragma once
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "ads/HttpRetryManager.h"
#include "ads/NorakitLogItem.h"

struct StaticInfo;

// The queue of event records and their upload in batches. Producers on any thread add records (at
// most MAX_QUEUE are held; a further one is dropped); the frame loop steps the upload: a countdown
// (FIRST_COUNTDOWN at start, BATCH_PAUSE after each attempt) sends one batch of up to BATCH_SIZE when
// it runs out, and the final outcome of a batch sets it to -1 so that the next batch goes out on the
// next frame. One batch is in flight at a time. A batch whose attempts all fail goes back to the
// front of the queue, so records wait for the service to return instead of being lost.
class NorakitAnalytics final {
public:
    static constexpr size_t MAX_QUEUE = 1000;
    static constexpr size_t BATCH_SIZE = 100;
    static constexpr float BATCH_PAUSE = 5.0f;
    static constexpr float FIRST_COUNTDOWN = 3.0f;
    static constexpr int ATTEMPTS = 3;
    static constexpr float ATTEMPT_INTERVAL = 5.0f;
    static constexpr float TIMEOUT_SECONDS = 5.0f;
    static constexpr const char* LOG_PATH = "/logstores/sdklog/track";
    static constexpr const char* API_VERSION = "0.6.0";

    struct Counters {
        int64_t recorded { 0 };
        int64_t dropped { 0 };
        int64_t uploaded { 0 };
        int64_t batchesSent { 0 };
        int64_t batchesFailed { 0 };
    };

    NorakitAnalytics();
    ~NorakitAnalytics();

    // Any thread. False when the queue was full and the record was dropped.
    bool Add(NorakitLogItem item);
    size_t QueueSize() const;
    // The names of the records waiting, oldest first (tests and tools).
    std::vector<std::string> QueuedEventNames() const;
    Counters GetCounters() const;

    void SetEndpoint(std::string url) { m_endpoint = std::move(url); }
    const std::string& Endpoint() const { return m_endpoint; }
    float Countdown() const { return m_countdown; }
    bool IsSending() const { return m_retry.IsBusy(); }

    // Main thread, once per frame; dt in unscaled seconds.
    void Step(float dt, const StaticInfo& info, bool reachable);

    // The body of one batch: {"__logs__":[record maps with the install's facts added]}.
    static std::string BuildBatchBody(const std::vector<NorakitLogItem>& records, const StaticInfo& info);

private:
    void SendBatch(const StaticInfo& info);

    mutable std::mutex m_mutex;
    std::deque<NorakitLogItem> m_queue;
    Counters m_counters;

    std::string m_endpoint;
    float m_countdown { FIRST_COUNTDOWN };
    std::vector<NorakitLogItem> m_inFlight;
    HttpRetryManager m_retry { ATTEMPTS, ATTEMPT_INTERVAL };
};
