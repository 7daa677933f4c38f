#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/AudioClip.h"
#include "services/GameSoundBank.h"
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

// The whole first request of the longest sound: its recipe, then the one 16-bit buffer in the
// device's layout (stereo at 44.1 kHz by default), which is what the render thread does for it.
void BM_RenderMusicIntoHeldBuffer(benchmark::State& state)
{
    for (auto _ : state) {
        auto clip = GameSoundBank::Build().Get(GameSound::Music);
        clip->Render();
        benchmark::DoNotOptimize(clip->HeldBytes());
    }
}

// What building the bank costs at start now that nothing renders there.
void BM_BuildBank(benchmark::State& state)
{
    for (auto _ : state) {
        GameSoundBank bank = GameSoundBank::Build();
        benchmark::DoNotOptimize(bank.HeldBytes());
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
BENCHMARK(BM_RenderMusicIntoHeldBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildBank)->Unit(benchmark::kMicrosecond);
