/*
 * Runs the fuzz entry point as an ordinary test, with no fuzzing engine. Seeds reads the corpus
 * and the game's own configuration file, and the test feeds each seed as it is, then cut short,
 * then randomly edited. Parse results are not checked: the failure it looks for is a crash or an
 * escaping exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> Seeds()
{
    std::vector<std::string> seeds;
    const std::filesystem::path folder = std::filesystem::path(FRANDLE_SOURCE_DIR) / "tests" / "ads" / "corpus";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    // Directory order is unspecified, and the order decides which random numbers each seed gets,
    // so sorting keeps runs repeatable.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        seeds.push_back(text.str());
    }
    std::ifstream rules(std::filesystem::path(FRANDLE_SOURCE_DIR) / "assets" / "NorakitConfig.json", std::ios::binary);
    std::ostringstream text;
    text << rules.rdbuf();
    seeds.push_back(text.str());
    return seeds;
}

void Feed(const std::string& input) { LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()); }

TEST(AdsParsersFuzz, SeedCorpusAndItsMutationsNeverCrash)
{
    const std::vector<std::string> seeds = Seeds();
    ASSERT_GE(seeds.size(), 5u);
    // Deterministic mutations: every seed cut short, and bytes flipped, replaced, inserted and dropped.
    std::mt19937 random(20241224);
    // The zero byte is built by length, since a string made from the literal alone would be empty.
    const std::string interesting[] = { "\"", "{", "}", "[", "]", ",", ":", "0", "-", ".", "e", "\\", "\\u", "null", "1e999",
        "99999999999999999999", "\xff", std::string(1, '\0') };
    int runs = 0;
    for (const std::string& seed : seeds) {
        Feed(seed);
        // A 20-byte seed is fed as its first 0, 7 and 14 bytes.
        for (size_t cut = 0; cut < seed.size(); cut += 7) {
            Feed(seed.substr(0, cut));
            ++runs;
        }
        // Empty seeds are skipped because the position is taken modulo the input's size.
        for (int i = 0; i < 1500 && !seed.empty(); ++i) {
            std::string input = seed;
            for (int edits = 1 + static_cast<int>(random() % 3); edits > 0; --edits) {
                const size_t at = random() % input.size();
                switch (random() % 4) {
                case 0: input[at] = static_cast<char>(input[at] ^ (1 << (random() % 8))); break;
                case 1: input.replace(at, 1, interesting[random() % std::size(interesting)]); break;
                case 2: input.insert(at, interesting[random() % std::size(interesting)]); break;
                default: input.erase(at, 1 + random() % 8); break;
                }
                // An erase can remove the last byte, and the next edit needs a size above zero for
                // its modulo.
                if (input.empty()) {
                    input = "{";
                }
            }
            Feed(input);
            ++runs;
        }
    }
    // Deep nesting must not exhaust the stack.
    Feed(std::string(100000, '[') + std::string(100000, ']'));
    // The same depth check for objects, under a key the configuration reads and with nothing
    // closed.
    Feed("{\"gameName\":" + std::string(50000, '{'));
    // Four seeds with text already give 4 × 1500 = 6000 runs, so this can fail only when fewer
    // than that were read.
    EXPECT_GT(runs, 5000);
}

} // namespace
