/*
 * Checks the synthesised sounds as plain sample data, without opening an audio device. Most tests
 * read clips from the shared bank and measure length, peak, pitch or the loop join, while the
 * tests about lazy rendering build a private bank. That split matters because reading a clip's
 * samples renders it, and a clip in the shared bank may already have been rendered by an earlier
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/audio/AudioClip.h"
#include "platform/audio/WavFile.h"
#include "platform/store/FileSystem.h"
#include "services/GameSoundBank.h"
#include "services/GameSoundSynth.h"

namespace {

// Looks at the half-open range from..to. The end is clamped to the sample count, and an empty
// range gives 0.
float PeakOf(const std::vector<float>& s, size_t from, size_t to)
{
    float peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) {
        peak = std::max(peak, std::abs(s[i]));
    }
    return peak;
}

// Rising zero crossings per second over the loudest stretch: the fundamental of a simple tone.
double ZeroCrossingRate(const std::vector<float>& s, size_t from, size_t to)
{
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i) {
        // Counts one crossing per cycle, on the way up. A sample of exactly zero belongs to the
        // upper side, so -0.1, 0, 0.1 counts once and not twice.
        if (s[i - 1] < 0 && s[i] >= 0) {
            ++crossings;
        }
    }
    // The range is not clamped here, so it must lie inside the samples and must not be empty. Over
    // 4000 samples one crossing is worth 44100 / 4000, about 11 Hz, which is the resolution of the
    // result.
    return crossings * 44100.0 / static_cast<double>(to - from);
}

} // namespace

class GameSoundBankTest : public ::testing::Test {
protected:
    static const GameSoundBank& Bank() { return GameSoundBank::Shared(); }
};

TEST_F(GameSoundBankTest, EffectsHaveTheirLengthHeadroomAndSilentEnds)
{
    struct Case {
        GameSound sound;
        double seconds;
    };
    const Case cases[] = {
        { GameSound::Click, 0.06 },
        { GameSound::Merge, 0.32 },
        { GameSound::Drop, 0.2 },
        { GameSound::Combo, 0.75 },
        { GameSound::LevelClear, 1.7 },
        { GameSound::GameOver, 1.8 },
        { GameSound::Coin, 0.45 },
    };
    for (const Case& c : cases) {
        auto clip = Bank().Get(c.sound);
        ASSERT_TRUE(clip);
        const auto& s = clip->GetSamples();
        SCOPED_TRACE(clip->GetName());
        EXPECT_EQ(clip->GetFrequency(), 44100);
        EXPECT_EQ(clip->GetChannels(), 1);
        // Rounded, because a product such as 0.06 * 44100 may come out a hair under 2646 and would
        // lose a sample if cut.
        EXPECT_EQ(s.size(), static_cast<size_t>(std::llround(c.seconds * 44100)));

        const float peak = PeakOf(s, 0, s.size());
        // The small allowance covers float rounding when a sound is scaled to its peak.
        EXPECT_LE(peak, GameSoundSynth::EFFECT_PEAK + 1e-5f) << "headroom below full scale";
        EXPECT_GT(peak, 0.3f) << "loud enough to hear";
        EXPECT_EQ(s.front(), 0.0f);
        EXPECT_EQ(s.back(), 0.0f);
        // Faded in and out: the first and last half-millisecond stay far below the peak.
        EXPECT_LT(PeakOf(s, 0, 22), 0.25f * peak);
        // Half a millisecond is 22 samples at 44100 Hz. The limit at the end is five times tighter
        // than the one at the start.
        EXPECT_LT(PeakOf(s, s.size() - 22, s.size()), 0.05f * peak);
    }
}

TEST_F(GameSoundBankTest, MergeNotesRiseWithTheMergedNumber)
{
    struct Case {
        int number;
        int step;
    };
    // From 4 upwards each doubling is one step: 8 gives 2, 64 gives 5, 8192 gives 12. Smaller and
    // negative numbers are held at step 1, and larger ones at step 12.
    const Case steps[] = { { -10, 1 }, { 2, 1 }, { 4, 1 }, { 8, 2 }, { 64, 5 }, { 2048, 10 }, { 8192, 12 }, { 1 << 20, 12 } };
    for (const Case& c : steps) {
        EXPECT_EQ(GameSoundBank::MergeStep(c.number), c.step) << c.number;
    }
    EXPECT_EQ(GameSoundBank::MergeName(3), "merge03");
    EXPECT_EQ(GameSoundBank::MergeName(12), "merge12");

    double previous = 0;
    for (int step = 1; step <= GameSoundSynth::MERGE_STEPS; ++step) {
        const auto& s = Bank().Merge(step)->GetSamples();
        // Skips the first 45 ms or so, where the attack could disturb the count. Sample 6000 is
        // well inside a merge note, which has 14112 samples at 0.32 s.
        const double rate = ZeroCrossingRate(s, 2000, 6000);
        // A semitone is a factor of about 1.06, so each note must rise by more than that. The
        // first step is compared with 0 and just needs some crossings.
        EXPECT_GT(rate, previous * 1.08) << "step " << step << " sounds higher than the one before";
        previous = rate;
        EXPECT_LE(PeakOf(s, 0, s.size()), GameSoundSynth::EFFECT_PEAK + 1e-5f);
    }
}

TEST_F(GameSoundBankTest, MusicLoopsWithoutASeamAndSitsUnderTheEffects)
{
    auto music = Bank().Get(GameSound::Music);
    ASSERT_TRUE(music);
    const auto& s = music->GetSamples();
    EXPECT_EQ(s.size(), static_cast<size_t>(GameSoundSynth::MUSIC_SECONDS * 44100));
    EXPECT_LE(PeakOf(s, 0, s.size()), GameSoundSynth::MUSIC_PEAK + 1e-5f);
    EXPECT_GT(PeakOf(s, 0, 4410), 0.02f) << "the loop is not faded at its start: it must play through the join";

    // Gathers the biggest jump between neighbouring samples and the summed squares in one pass.
    // The jump sets the limit for the join, the squares give the loudness.
    float largestStep = 0;
    double energy = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
        energy += static_cast<double>(s[i]) * s[i];
    }
    // When the loop repeats, the last sample is followed by the first. If the largest jump inside
    // were 0.02, a join of 0.05 would be heard as a click and fail here.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep) << "the join is no bigger a step than any inside the loop";
    const double rms = std::sqrt(energy / static_cast<double>(s.size()));
    // The root mean square stands for perceived level better than the peak does. The lower bound
    // catches near-silent music, the upper one music that would crowd the effects.
    EXPECT_GT(rms, 0.03);
    EXPECT_LT(rms, 0.2);
}

TEST_F(GameSoundBankTest, ListNamesEverySoundTheGameAsksFor)
{
    const auto list = Bank().SoundList();
    auto find = [&](std::string_view name) {
        return std::find_if(list.begin(), list.end(), [&](const SoundDesc& d) { return d.name == name; });
    };
    // Both spellings of click are needed because the player matches names exactly and its callers
    // use both.
    for (std::string_view name : { "click", "Click", "merge01", "merge12", "drop", "combo", "level_clear", "game_over", "coin" }) {
        auto it = find(name);
        ASSERT_NE(it, list.end()) << name;
        EXPECT_TRUE(it->clip) << name;
        // Variance is the full width of the spread, so half of it is the most that can be added. A
        // volume of 0.9 with variance 0.2 peaks at 0.99 and stays within full scale.
        EXPECT_LE(it->volume * (1 + it->volumeVariance / 2), 1.0f) << name;
    }
    EXPECT_EQ(find("merge13"), list.end());
    EXPECT_EQ(find("music"), list.end()) << "music belongs to the music player";
    EXPECT_EQ(find("merge05")->pitchVariance, 0.0f) << "merge notes keep their exact pitch";
}

TEST_F(GameSoundBankTest, SoundsExportAsWavFilesThatReadBack)
{
    const std::filesystem::path folder = std::filesystem::path(FRANDLE_BINARY_DIR) / "test-output" / "sounds";
    std::filesystem::create_directories(folder);
    for (const auto& [name, clip] : Bank().All()) {
        const std::string path = (folder / (name + ".wav")).string();
        // GetSamples renders the clip if needed, so this loop synthesises the whole shared bank.
        // The files stay in the build folder afterwards.
        ASSERT_TRUE(FileSystem::WriteAll(path, WavFile::Encode(clip->GetSamples(), clip->GetFrequency(), clip->GetChannels())));
        auto bytes = FileSystem::ReadAll(path);
        ASSERT_TRUE(bytes);
        auto pcm = WavFile::Decode(*bytes);
        ASSERT_TRUE(pcm) << name;
        EXPECT_EQ(pcm->samples.size(), clip->GetSamples().size()) << name;
    }
}

TEST_F(GameSoundBankTest, BuildingTheBankSynthesisesNothingAndKeepsEveryLength)
{
    const GameSoundBank bank = GameSoundBank::Build();
    EXPECT_EQ(bank.HeldBytes(), 0u);
    struct Case {
        const char* name;
        double seconds;
    };
    const Case cases[] = {
        { "click", GameSoundSynth::CLICK_SECONDS },
        { "merge01", GameSoundSynth::MERGE_SECONDS },
        { "merge12", GameSoundSynth::MERGE_SECONDS },
        { "drop", GameSoundSynth::DROP_SECONDS },
        { "combo", GameSoundSynth::COMBO_SECONDS },
        { "level_clear", GameSoundSynth::LEVEL_CLEAR_SECONDS },
        { "game_over", GameSoundSynth::GAME_OVER_SECONDS },
        { "coin", GameSoundSynth::COIN_SECONDS },
        { "music", GameSoundSynth::MUSIC_SECONDS },
    };
    const auto all = bank.All();
    for (const Case& c : cases) {
        auto it = std::find_if(all.begin(), all.end(), [&](const auto& entry) { return entry.first == c.name; });
        ASSERT_NE(it, all.end()) << c.name;
        // Checked before the length, which must be known without rendering: click reports 2646
        // samples while it holds none.
        EXPECT_FALSE(it->second->IsRendered()) << c.name;
        EXPECT_EQ(it->second->GetSampleCount(), static_cast<size_t>(std::llround(c.seconds * 44100))) << c.name;
    }
    // One sound asked for renders that sound alone.
    auto coin = bank.Get(GameSound::Coin);
    // Get alone renders nothing. It is GetSamples that brings the coin's samples into being.
    EXPECT_EQ(coin->GetSamples().size(), coin->GetSampleCount());
    for (const auto& [name, clip] : all) {
        // Comparing the two flags checks both directions at once: the coin must be rendered and
        // the other clips must not be.
        EXPECT_EQ(clip->IsRendered(), clip == coin) << name;
    }
}

TEST_F(GameSoundBankTest, UnknownSoundsAndStepsAnswerAsTheyAlwaysDid)
{
    const GameSoundBank bank = GameSoundBank::Build();
    EXPECT_EQ(bank.Get(static_cast<GameSound>(99)), nullptr);
    // Merge without a number means the first note.
    EXPECT_EQ(bank.Get(GameSound::Merge), bank.Merge(1));
    EXPECT_EQ(bank.Merge(0), bank.Merge(1));
    EXPECT_EQ(bank.Merge(-3), bank.Merge(1));
    // Steps outside 1 to 12 are clamped to the nearest end and do not return null, so 99 plays the
    // twelfth note.
    EXPECT_EQ(bank.Merge(99), bank.Merge(GameSoundSynth::MERGE_STEPS));
    EXPECT_EQ(bank.HeldBytes(), 0u) << "looking sounds up renders nothing";
}
