// Runs the catalogue's fuzz entry over the committed seed corpus, and over deterministic
// truncations and byte mutations of every seed, as an ordinary test of the normal build.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "platform/store/FileSystem.h"

// Defined with the fuzz entry itself and called here like a plain function, so no fuzzing engine
// is needed. A failed check there traps, which ends the whole test process instead of reporting a
// failed expectation.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

int RunFuzzInput(const std::string& input) { return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()); }

std::vector<std::string> Seeds()
{
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(FRANDLE_SOURCE_DIR "/tests/crosspromo/fuzz/catalogue")) {
        paths.push_back(entry.path());
    }
    // Directory order is unspecified, and one random sequence runs across all seeds, so a stable
    // order is needed for repeatable mutations.
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> seeds;
    for (const auto& path : paths) {
        if (auto text = FileSystem::ReadAll(path.string())) {
            seeds.push_back(*text);
        }
    }
    return seeds;
}

TEST(CatalogueFuzzDriver, SeedCorpus)
{
    const std::vector<std::string> seeds = Seeds();
    // Files that cannot be read are skipped silently; this minimum keeps a mostly empty corpus
    // from passing.
    ASSERT_GE(seeds.size(), 8u);
    for (const std::string& seed : seeds) {
        EXPECT_EQ(RunFuzzInput(seed), 0);
    }
}

TEST(CatalogueFuzzDriver, TruncationsAndMutationsOfTheSeeds)
{
    // Bytes that matter to the grammar and to file names and addresses.
    const std::string special = std::string("{}\"#/\\\r\n \t.%?", 13) + std::string(1, '\0') + "APP019-";
    // A fixed seed with plain modulo gives the same mutations on each run.
    std::mt19937 random(20261224);
    for (const std::string& seed : Seeds()) {
        // Includes both the empty text and the uncut seed.
        for (size_t cut = 0; cut <= seed.size(); ++cut) {
            ASSERT_EQ(RunFuzzInput(seed.substr(0, cut)), 0);
        }
        for (int round = 0; round < 300; ++round) {
            std::string mutated = seed;
            const int edits = 1 + static_cast<int>(random() % 4);
            // Erasing may empty a short text, and the modulo below would then divide by zero.
            for (int e = 0; e < edits && !mutated.empty(); ++e) {
                const size_t at = random() % mutated.size();
                const char c = random() % 2 ? special[random() % special.size()] : static_cast<char>(random() % 256);
                switch (random() % 3) {
                case 0: mutated[at] = c; break;
                case 1: mutated.insert(mutated.begin() + static_cast<std::ptrdiff_t>(at), c); break;
                default: mutated.erase(at, 1); break;
                }
            }
            ASSERT_EQ(RunFuzzInput(mutated), 0);
        }
    }
}

} // namespace
