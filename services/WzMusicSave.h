#pragma once

// The player's sound and music switches, kept in the settings store. The sound switch also holds or
// releases the whole audio output; every sound player, and the board's light haptics, ask it first.
class WzMusicSave {
public:
    // Settings-store keys; integers, 1 = on, anything else = off, on when missing.
    static constexpr const char* SOUND_ON = "SOUND_ON";
    static constexpr const char* MUSIC_ON = "MUSIC_ON";

    static inline bool SoundIsOn { true };
    static inline bool MusicIsOn { true };

    // Reads both switches and pauses the audio output when sound is off (resumes it when on).
    static void Init();
    static void ToggleSound();
    // Flips and stores the music switch; nothing plays or stops because of it.
    static void ToggleMusic();
};
