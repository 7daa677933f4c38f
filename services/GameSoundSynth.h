#pragma once
#include <cstddef>
#include <vector>

// The recipes of the game's sounds, rendered as mono float PCM at SAMPLE_RATE. Every one-shot starts
// and ends at silence and peaks below full scale; the music loop repeats without a seam.
class GameSoundSynth {
public:
    static constexpr int SAMPLE_RATE = 44100;
    // Pitches of the merge sound, one per doubling of the merged number.
    static constexpr int MERGE_STEPS = 12;
    // Lengths, so a sound's length is known before it is rendered.
    static constexpr double CLICK_SECONDS = 0.06;
    static constexpr double MERGE_SECONDS = 0.32;
    static constexpr double DROP_SECONDS = 0.2;
    static constexpr double COMBO_SECONDS = 0.75;
    static constexpr double LEVEL_CLEAR_SECONDS = 1.7;
    static constexpr double GAME_OVER_SECONDS = 1.8;
    static constexpr double COIN_SECONDS = 0.45;
    static constexpr double MUSIC_SECONDS = 8.0;
    static constexpr float EFFECT_PEAK = 0.7f;
    static constexpr float MUSIC_PEAK = 0.4f;

    static std::vector<float> Click();
    // step 1 … MERGE_STEPS: higher steps are higher notes of a pentatonic scale.
    static std::vector<float> Merge(int step);
    static std::vector<float> Drop();
    static std::vector<float> Combo();
    static std::vector<float> LevelClear();
    static std::vector<float> GameOver();
    static std::vector<float> Coin();
    static std::vector<float> MusicLoop();

    // Samples a recipe of that length renders.
    static size_t Frames(double seconds);

    // Semitones from A4 of pentatonic degree `degree` counted up from C4.
    static float PentatonicSemitones(int degree);
};
