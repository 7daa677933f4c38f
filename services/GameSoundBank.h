#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "services/SoundDesc.h"

class AudioClip;

enum class GameSound { Click, Merge, Drop, Combo, LevelClear, GameOver, Coin, Music };

// The game's sounds (no audio files ship with the game) and the list the named-sound player is given.
// Building the bank synthesises nothing: each sound is a clip made from its recipe, rendered the first
// time it is played or its samples are asked for, straight into the one 16-bit buffer the device
// plays. The recipes that take more than about a millisecond (bench services_sound_bench: the combo,
// the fanfares and the music loop) render on the clip render thread; a play that comes first starts
// when that render ends. The others render inside their first play, well under a millisecond.
class GameSoundBank {
public:
    // Names in the named-sound player's list. The page manager's click is "click"; the studio pages
    // ask for "Click"; merges are "merge01" … "merge12", one note per doubling.
    static constexpr const char* CLICK = "click";
    static constexpr const char* STUDIO_CLICK = "Click";
    static constexpr const char* MERGE_PREFIX = "merge";
    static constexpr const char* DROP = "drop";
    static constexpr const char* COMBO = "combo";
    static constexpr const char* LEVEL_CLEAR = "level_clear";
    static constexpr const char* GAME_OVER = "game_over";
    static constexpr const char* COIN = "coin";
    static constexpr const char* MUSIC = "music";

    static GameSoundBank Build();
    // The process's bank, built on first use.
    static const GameSoundBank& Shared();

    // Merge answers the lowest merge note; use Merge(step) for the others.
    std::shared_ptr<AudioClip> Get(GameSound sound) const;
    std::shared_ptr<AudioClip> Merge(int step) const;
    // 4 → 1, 8 → 2, … doubling by doubling, held within 1 … MERGE_STEPS (the magic tile counts as 1).
    static int MergeStep(int mergedNumber);
    // "merge" followed by the step in two digits.
    static std::string MergeName(int step);

    // The named-sound player's list (every sound but the music).
    std::vector<SoundDesc> SoundList() const;
    // Every clip under its list name, the music included.
    std::vector<std::pair<std::string, std::shared_ptr<AudioClip>>> All() const;
    // Bytes of samples the bank's clips hold now (nothing for a sound never played).
    size_t HeldBytes() const;
    // Starts rendering the music on the render thread, so it is ready by the time a screen asks.
    void WarmMusic() const;

private:
    std::shared_ptr<AudioClip> m_click;
    std::vector<std::shared_ptr<AudioClip>> m_merges;
    std::shared_ptr<AudioClip> m_drop;
    std::shared_ptr<AudioClip> m_combo;
    std::shared_ptr<AudioClip> m_levelClear;
    std::shared_ptr<AudioClip> m_gameOver;
    std::shared_ptr<AudioClip> m_coin;
    std::shared_ptr<AudioClip> m_music;
};
