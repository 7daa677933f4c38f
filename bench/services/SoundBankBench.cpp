#include <benchmark/benchmark.h>

#include <vector>

#include "services/GameSoundSynth.h"

// What the first play of each sound costs: its recipe rendered at the game's rate. A render longer
// than about a millisecond would show as a dropped frame if it ran inside one.
namespace {

template <std::vector<float> (*RECIPE)()>
void BM_Render(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<float> samples = RECIPE();
        benchmark::DoNotOptimize(samples.data());
    }
}

void BM_RenderMerge(benchmark::State& state)
{
    for (auto _ : state) {
        std::vector<float> samples = GameSoundSynth::Merge(GameSoundSynth::MERGE_STEPS);
        benchmark::DoNotOptimize(samples.data());
    }
}

} // namespace

BENCHMARK(BM_Render<GameSoundSynth::Click>)->Name("BM_RenderClick")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderMerge)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render<GameSoundSynth::Drop>)->Name("BM_RenderDrop")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render<GameSoundSynth::Combo>)->Name("BM_RenderCombo")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render<GameSoundSynth::LevelClear>)->Name("BM_RenderLevelClear")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render<GameSoundSynth::GameOver>)->Name("BM_RenderGameOver")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render<GameSoundSynth::Coin>)->Name("BM_RenderCoin")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Render<GameSoundSynth::MusicLoop>)->Name("BM_RenderMusicLoop")->Unit(benchmark::kMillisecond);
