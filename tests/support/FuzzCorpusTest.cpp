// Runs a parser's fuzz entry as an ordinary test of the normal build (see cmake/FrandleFuzz.cmake):
// over the committed seed corpus, every truncation of every seed, deterministic mutations that
// insert the dictionary's tokens, and hostile shapes no seed holds. A crash fails the test; a broken
// invariant traps inside the entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Past this size a seed is cut at evenly spaced points instead of at every byte.
constexpr size_t EVERY_CUT_UP_TO = 4096;
constexpr int MUTATIONS_PER_SEED = 1500;
constexpr size_t MIN_SEEDS = 3;

int Feed(const std::string& input) { return LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size()); }

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Seeds()
{
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(FRANDLE_FUZZ_CORPUS)) {
        if (entry.is_regular_file()) {
            paths.push_back(entry.path());
        }
    }
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> seeds;
    for (const auto& path : paths) {
        seeds.push_back(ReadFile(path));
    }
    return seeds;
}

// The quoted tokens of a libFuzzer dictionary ("name=" prefixes and # comments allowed), with its
// escapes \\, \" and \xNN.
std::vector<std::string> DictionaryTokens()
{
    std::vector<std::string> tokens;
    const std::string path = FRANDLE_FUZZ_DICT;
    if (path.empty()) {
        return tokens;
    }
    std::istringstream lines(ReadFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        const size_t open = line.find('"');
        const size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) {
            continue;
        }
        std::string token;
        for (size_t i = open + 1; i < close; ++i) {
            if (line[i] == '\\' && i + 1 < close && line[i + 1] == 'x' && i + 3 < close) {
                token += static_cast<char>(std::stoi(line.substr(i + 2, 2), nullptr, 16));
                i += 3;
            } else if (line[i] == '\\' && i + 1 < close) {
                token += line[++i];
            } else {
                token += line[i];
            }
        }
        tokens.push_back(token);
    }
    return tokens;
}

std::vector<std::string> Tokens()
{
    std::vector<std::string> tokens = DictionaryTokens();
    for (const char* generic : { "{", "}", "[", "]", "<", ">", "\"", "\\", ",", ":", "0", "-1", "1e999", "99999999999999999999",
             "\xff", "\xc3", "\r\n" }) {
        tokens.emplace_back(generic);
    }
    tokens.emplace_back(1, '\0');
    return tokens;
}

TEST(FuzzCorpus, EverySeed)
{
    const std::vector<std::string> seeds = Seeds();
    ASSERT_GE(seeds.size(), MIN_SEEDS) << "seed corpus " << FRANDLE_FUZZ_CORPUS;
    for (const std::string& seed : seeds) {
        EXPECT_EQ(Feed(seed), 0);
    }
}

TEST(FuzzCorpus, TruncationsOfEverySeed)
{
    for (const std::string& seed : Seeds()) {
        const size_t step = std::max<size_t>(1, seed.size() / EVERY_CUT_UP_TO);
        for (size_t cut = 0; cut < seed.size(); cut += step) {
            ASSERT_EQ(Feed(seed.substr(0, cut)), 0) << "cut at " << cut;
        }
    }
}

TEST(FuzzCorpus, MutationsOfEverySeed)
{
    const std::vector<std::string> seeds = Seeds();
    const std::vector<std::string> tokens = Tokens();
    std::mt19937 random(20240310);
    for (const std::string& seed : seeds) {
        for (int round = 0; round < MUTATIONS_PER_SEED; ++round) {
            std::string input = seed.empty() ? std::string("{") : seed;
            for (int edits = 1 + static_cast<int>(random() % 4); edits > 0 && !input.empty(); --edits) {
                const size_t at = random() % input.size();
                switch (random() % 6) {
                case 0: input[at] = static_cast<char>(input[at] ^ (1 << (random() % 8))); break;
                case 1: input[at] = static_cast<char>(random() % 256); break;
                case 2: input.replace(at, 1, tokens[random() % tokens.size()]); break;
                case 3: input.insert(at, tokens[random() % tokens.size()]); break;
                case 4: input.erase(at, 1 + random() % 8); break;
                default: {
                    // A piece of another seed spliced in, as libFuzzer's cross-over does.
                    const std::string& other = seeds[random() % seeds.size()];
                    if (!other.empty()) {
                        const size_t from = random() % other.size();
                        input.insert(at, other.substr(from, 1 + random() % 32));
                    }
                    break;
                }
                }
            }
            ASSERT_EQ(Feed(input), 0) << "mutation round " << round;
        }
    }
}

TEST(FuzzCorpus, HostileShapes)
{
    // Deep nesting must not exhaust the stack; long runs must not take quadratic time or memory.
    for (const char* open : { "[", "{", "<", "<b>", "<size=50%>", "{\"a\":", "Dir {\n", "(" }) {
        std::string deep;
        for (int i = 0; i < 20000; ++i) {
            deep += open;
        }
        EXPECT_EQ(Feed(deep), 0) << open;
    }
    EXPECT_EQ(Feed(std::string(100000, '[') + std::string(100000, ']')), 0);
    EXPECT_EQ(Feed(std::string()), 0);
    for (int byte = 0; byte < 256; ++byte) {
        EXPECT_EQ(Feed(std::string(1, static_cast<char>(byte))), 0);
    }
    std::mt19937 random(7);
    std::string noise(65536, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random() % 256);
    }
    EXPECT_EQ(Feed(noise), 0);
}

} // namespace
