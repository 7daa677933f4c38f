#pragma once
#include <vector>

// The recipes of the game's sounds, rendered as mono float PCM at SAMPLE_RATE. Every one-shot starts
// and ends at silence and peaks below full scale; the music loop repeats without a seam.
class GameSoundSynth {
public:
    static constexpr int SAMPLE_RATE = 44100;
    // Pitches of the merge sound, one per doubling of the merged number.
    static constexpr int MERGE_STEPS = 12;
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

    // Semitones from A4 of pentatonic degree `degree` counted up from C4.
    static float PentatonicSemitones(int degree);
};
