// The analytics hot paths: recording one event (a record made and queued, as any producer does) and
// building the body of one full batch of 100 records.
#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

#include "ads/NorakitAnalytics.h"
#include "ads/NorakitLogItem.h"
#include "ads/StaticInfo.h"

namespace {

StaticInfo Facts()
{
    StaticInfo info;
    info.gameName = "frandle";
    info.pn = "com.frandle.puzzle";
    info.deviceid = "6156281b33e7d9c3ea78636b1a4065bd";
    info.android_id = info.deviceid;
    info.attrid = "ab622e6bdab8920a2b506594d04f6f39";
    info.sessionId = info.deviceid + "_1710072000_32";
    return info;
}

const NorakitLogItem::Params AD_SHOW = {
    { "unitId", "dev-reward-1" }, { "adtype", "reward" }, { "network_firm_id", "66" }, { "adsource_id", "src-dev-reward-1" },
    { "adsource_index", "0" }, { "adsource_price", "12.5" }, { "adsource_isheaderbidding", "1" }, { "publisher_revenue", "0.0125" },
    { "network_type", "Network" }, { "network_placement_id", "np-reward-7" },
};

void BM_RecordOneEvent(benchmark::State& state)
{
    std::optional<NorakitAnalytics> analytics;
    analytics.emplace();
    size_t added = 0;
    for (auto _ : state) {
        if (added == NorakitAnalytics::MAX_QUEUE) {
            // A full queue drops records; a fresh one keeps every iteration on the path that queues.
            state.PauseTiming();
            analytics.emplace();
            added = 0;
            state.ResumeTiming();
        }
        benchmark::DoNotOptimize(analytics->Add(NorakitLogItem("ad_show", AD_SHOW)));
        ++added;
    }
}
BENCHMARK(BM_RecordOneEvent);

void BM_BuildOneBatchOf100(benchmark::State& state)
{
    const StaticInfo info = Facts();
    std::vector<NorakitLogItem> records;
    for (size_t i = 0; i < NorakitAnalytics::BATCH_SIZE; ++i) {
        records.emplace_back(i % 2 ? "ad_show" : "heartbeat", i % 2 ? AD_SHOW : NorakitLogItem::Params { { "passTime", "70" } });
    }
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string body = NorakitAnalytics::BuildBatchBody(records, info);
        bytes += body.size();
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_BuildOneBatchOf100);

} // namespace
