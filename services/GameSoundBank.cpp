/*
 * Turns the synthesiser's recipes into named clips and hands them out. Build creates each clip
 * once; Get, Merge, SoundList and All then return shared pointers to those same clips, so a sound
 * reached by several routes is still one clip. MergeStep and MergeName turn a merged number into
 * the name under which SoundList files its note.
 */
#include "services/GameSoundBank.h"

#include <algorithm>
#include <bit>

#include "platform/audio/AudioClip.h"
#include "services/GameSoundSynth.h"

namespace {

// The clip's length is computed from seconds, before the recipe runs, so it has to be the same
// constant the recipe gives its Synth: the click's 0.06 s is 2646 frames.
std::shared_ptr<AudioClip> MakeClip(std::string name, double seconds, AudioClip::Recipe recipe, AudioClip::RenderOn renderOn = AudioClip::RenderOn::FirstPlay)
{
    return AudioClip::FromRecipe(std::move(name), GameSoundSynth::SAMPLE_RATE, 1, GameSoundSynth::Frames(seconds), std::move(recipe), renderOn);
}

constexpr AudioClip::RenderOn SLOW = AudioClip::RenderOn::RenderThread;

SoundDesc Desc(std::string name, std::shared_ptr<AudioClip> clip, float volume, float volumeVariance = 0, float pitchVariance = 0)
{
    SoundDesc desc;
    desc.name = std::move(name);
    desc.clip = std::move(clip);
    desc.volume = volume;
    desc.volumeVariance = volumeVariance;
    desc.pitchVariance = pitchVariance;
    return desc;
}

} // namespace

// Merge clips are appended in step order, so m_merges[i] holds step i + 1; Merge, SoundList and
// All rely on that.
GameSoundBank GameSoundBank::Build()
{
    using Synth = GameSoundSynth;
    GameSoundBank bank;
    bank.m_click = MakeClip(CLICK, Synth::CLICK_SECONDS, Synth::Click);
    for (int step = 1; step <= Synth::MERGE_STEPS; ++step) {
        // The step is captured by value because the recipe outlives this loop; a reference to the
        // loop variable would dangle.
        bank.m_merges.push_back(MakeClip(MergeName(step), Synth::MERGE_SECONDS, [step] { return Synth::Merge(step); }));
    }
    bank.m_drop = MakeClip(DROP, Synth::DROP_SECONDS, Synth::Drop);
    bank.m_combo = MakeClip(COMBO, Synth::COMBO_SECONDS, Synth::Combo, SLOW);
    bank.m_levelClear = MakeClip(LEVEL_CLEAR, Synth::LEVEL_CLEAR_SECONDS, Synth::LevelClear, SLOW);
    bank.m_gameOver = MakeClip(GAME_OVER, Synth::GAME_OVER_SECONDS, Synth::GameOver, SLOW);
    bank.m_coin = MakeClip(COIN, Synth::COIN_SECONDS, Synth::Coin);
    bank.m_music = MakeClip(MUSIC, Synth::MUSIC_SECONDS, Synth::MusicLoop, SLOW);
    return bank;
}

const GameSoundBank& GameSoundBank::Shared()
{
    // A local static is initialised once, even when several threads arrive together.
    static const GameSoundBank bank = Build();
    return bank;
}

std::shared_ptr<AudioClip> GameSoundBank::Get(GameSound sound) const
{
    switch (sound) {
    case GameSound::Click: return m_click;
    case GameSound::Merge: return Merge(1);
    case GameSound::Drop: return m_drop;
    case GameSound::Combo: return m_combo;
    case GameSound::LevelClear: return m_levelClear;
    case GameSound::GameOver: return m_gameOver;
    case GameSound::Coin: return m_coin;
    case GameSound::Music: return m_music;
    }
    // Reached only by a value outside the enum. With no default case, the compiler can warn when a
    // new sound lacks one.
    return nullptr;
}

std::shared_ptr<AudioClip> GameSoundBank::Merge(int step) const
{
    // An unbuilt bank has no merges, and std::clamp must not be given an upper bound of 0 below
    // its lower bound of 1.
    if (m_merges.empty()) {
        return nullptr;
    }
    // Steps out of range take the nearest note: 0 gives the first clip, 20 the twelfth at index
    // 11.
    const int index = std::clamp(step, 1, static_cast<int>(m_merges.size())) - 1;
    return m_merges[static_cast<size_t>(index)];
}

int GameSoundBank::MergeStep(int mergedNumber)
{
    // Checked before the cast, since a negative number would become a huge unsigned one and get
    // the highest note.
    if (mergedNumber <= 0) {
        return 1;
    }
    // Bit width minus one is the base-2 logarithm rounded down. 2048 has 12 bits, so log2 is 11
    // and the step 10; 12 counts like 8 and gives step 2; 2 would give 0 and is raised to 1.
    const int log2 = static_cast<int>(std::bit_width(static_cast<unsigned>(mergedNumber))) - 1;
    return std::clamp(log2 - 1, 1, GameSoundSynth::MERGE_STEPS);
}

std::string GameSoundBank::MergeName(int step)
{
    // The step is not clamped here: 7 gives "merge07", 12 gives "merge12", and a step outside the
    // list gives a name that is not in it.
    return std::string(MERGE_PREFIX) + (step >= 0 && step < 10 ? "0" : "") + std::to_string(step);
}

std::vector<SoundDesc> GameSoundBank::SoundList() const
{
    std::vector<SoundDesc> list;
    // A little spread keeps repeated taps and landings from sounding mechanical; merges keep their
    // exact notes, since the rising scale is the point.
    list.push_back(Desc(CLICK, m_click, 0.8f, 0.1f, 0.06f));
    // Same clip under a second name that differs only in case, so its samples are not held twice.
    list.push_back(Desc(STUDIO_CLICK, m_click, 0.8f, 0.1f, 0.06f));
    for (size_t i = 0; i < m_merges.size(); ++i) {
        list.push_back(Desc(MergeName(static_cast<int>(i) + 1), m_merges[i], 0.9f));
    }
    list.push_back(Desc(DROP, m_drop, 0.8f, 0.1f, 0.08f));
    list.push_back(Desc(COMBO, m_combo, 0.9f));
    list.push_back(Desc(LEVEL_CLEAR, m_levelClear, 1.0f));
    list.push_back(Desc(GAME_OVER, m_gameOver, 1.0f));
    list.push_back(Desc(COIN, m_coin, 0.85f, 0.05f, 0.03f));
    return list;
}

std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> GameSoundBank::All() const
{
    std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> all;
    // The click is listed once, without its studio alias, so HeldBytes does not count its samples
    // twice.
    all.emplace_back(CLICK, m_click);
    for (size_t i = 0; i < m_merges.size(); ++i) {
        all.emplace_back(MergeName(static_cast<int>(i) + 1), m_merges[i]);
    }
    all.emplace_back(DROP, m_drop);
    all.emplace_back(COMBO, m_combo);
    all.emplace_back(LEVEL_CLEAR, m_levelClear);
    all.emplace_back(GAME_OVER, m_gameOver);
    all.emplace_back(COIN, m_coin);
    all.emplace_back(MUSIC, m_music);
    return all;
}

size_t GameSoundBank::HeldBytes() const
{
    size_t bytes = 0;
    for (const auto& [name, clip] : All()) {
        bytes += clip ? clip->HeldBytes() : 0;
    }
    return bytes;
}

void GameSoundBank::WarmMusic() const
{
    // The pointer is null in a bank that did not come from Build.
    if (m_music) {
        m_music->RenderInBackground();
    }
}
