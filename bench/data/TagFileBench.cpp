// Tag parser throughput on a generated text of about 1 MB that mixes what the game's files hold:
// quoted texts with comments, numbers, bracketed vectors and nested directories.
#include <benchmark/benchmark.h>

#include <string>

#include "data/TagFile.h"

namespace {

// Appends whole sections until the size reaches targetBytes, so the result overshoots by up to one
// section plus the closing brace. The content depends only on n and i, so each run parses
// identical text.
std::string GenerateText(size_t targetBytes)
{
    std::string text = "Root bench\n{\n";
    int n = 0;
    while (text.size() < targetBytes) {
        text += "    Section" + std::to_string(n) + " attr" + std::to_string(n % 7) + "\n    {\n";
        for (int i = 0; i < 20; ++i) {
            // The # lies inside the quotes and the // outside them, so the parser meets both on
            // one line.
            text += "        MENU_TEXT_" + std::to_string(i) + " \"Tap to collect your reward # " + std::to_string(n) + "\" // note\n";
            text += "        Position [" + std::to_string(i) + ".5 -" + std::to_string(n % 100) + " 0.25] (1, 2)\n";
            text += "        APP \"com.studio.game" + std::to_string(i) + "\" 'Game name' " + std::to_string(n * 31 + i) + "\n";
        }
        text += "        Inner\n        {\n            Value 1,234.5 yes\n        }\n    }\n";
        ++n;
    }
    return text + "}\n";
}

void BM_TagFileLoadFromData(benchmark::State& state)
{
    const std::string text = GenerateText(1 << 20);
    for (auto _ : state) {
        // A new TagFile per iteration keeps earlier parses out of the result; its construction and
        // destruction are timed along with the load.
        TagFile file;
        int result = file.LoadFromData(text);
        benchmark::DoNotOptimize(result);
        if (result != TagFile::LOAD_OK) {
            state.SkipWithError("generated text did not load");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    // The rate scales the bytes of one text by the iteration count, with a megabyte taken as 1e6
    // bytes.
    state.counters["MB/s"] = benchmark::Counter(static_cast<double>(text.size()) / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TagFileLoadFromData)->Unit(benchmark::kMillisecond);

} // namespace
