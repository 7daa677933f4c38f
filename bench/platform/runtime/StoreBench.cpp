#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/runtime/Clock.h"
#include "platform/store/SettingsStore.h"

namespace {

std::string TempStorePath()
{
    return (std::filesystem::temp_directory_path() / ("frandle-bench-" + std::to_string(::getpid()) + ".db")).string();
}

void RemoveStore(const std::string& path)
{
    for (const char* suffix : { "", "-wal", "-shm", ".last-good" }) {
        std::filesystem::remove(path + suffix);
    }
}

// A write is a memory update; this is what game code pays per SetInt.
void BM_StoreWrite(benchmark::State& state)
{
    const std::string path = TempStorePath();
    SettingsStore::Open(path);
    int32_t i = 0;
    for (auto _ : state) {
        SettingsStore::I().SetInt("CURR_SCORE", ++i);
    }
    SettingsStore::Close();
    RemoveStore(path);
}
BENCHMARK(BM_StoreWrite);

// The end-of-frame commit of a frame that changed a few keys (score, grid text, a counter).
void BM_StoreCommit(benchmark::State& state)
{
    const std::string path = TempStorePath();
    SettingsStore::Open(path);
    const std::string grid = R"({"Tiles":[0,0,0,0,0,0,0,2,0,0,0,0,4,0,0,0,8,16,2,0,2,4,8,16,32,64,128,256,512,4,2,4,8,2,4]})";
    int32_t i = 0;
    for (auto _ : state) {
        SettingsStore& s = SettingsStore::I();
        s.SetInt("CURR_SCORE", ++i);
        s.SetString("GRID_DATA", grid + std::to_string(i));
        s.SetInt("QO_SDK_COUNTER", i);
        benchmark::DoNotOptimize(s.CommitIfDirty());
    }
    SettingsStore::Close();
    RemoveStore(path);
}
BENCHMARK(BM_StoreCommit)->Unit(benchmark::kMicrosecond);

// Fills a store with what a player's store holds after a while: the game's keys and the SDK's counters.
void FillStore()
{
    SettingsStore& s = SettingsStore::I();
    s.SetString("GRID_DATA", R"({"Tiles":[0,0,0,0,0,0,0,2,0,0,0,0,4,0,0,0,8,16,2,0,2,4,8,16,32,64,128,256,512,4,2,4,8,2,4]})");
    for (int i = 0; i < 200; ++i) {
        s.SetInt("QO_SDK_COUNTER_" + std::to_string(i), i);
    }
    s.Flush();
}

// Refreshing the last good copy, as a level start does (the interval is stepped past each time).
void BM_StoreBackup(benchmark::State& state)
{
    const std::string path = TempStorePath();
    SettingsStore::Open(path);
    FillStore();
    for (auto _ : state) {
        Clock::BeginFrame(static_cast<float>(SettingsStore::BACKUP_INTERVAL_SECONDS));
        benchmark::DoNotOptimize(SettingsStore::I().BackupIfDue());
    }
    SettingsStore::Close();
    RemoveStore(path);
    Clock::Reset();
}
BENCHMARK(BM_StoreBackup)->Unit(benchmark::kMicrosecond);

// A launch: opening the store, checking it and reading every row, with a last good copy beside it.
void BM_StoreOpen(benchmark::State& state)
{
    const std::string path = TempStorePath();
    SettingsStore::Open(path);
    FillStore();
    SettingsStore::I().BackupIfDue();
    SettingsStore::Close();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SettingsStore::Open(path));
        SettingsStore::Close();
    }
    RemoveStore(path);
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

} // namespace
