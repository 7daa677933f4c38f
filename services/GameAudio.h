#pragma once

class SoundManager;
class WzAudioManager;

// What screens and the board call for sound. Effects go through the named-sound player, so they are
// silent while the player's sound switch is off; music goes through the scene's music player and its
// own music preference. Every call is safe when the players or the audio device are missing.
class GameAudio {
public:
    // Makes sure the persistent named-sound player exists with the game's sound list.
    static WzAudioManager* Install();
    // Gives a scene's music and effects player the game's clips and, where it has none, its own
    // music and effects sources.
    static void Fill(SoundManager& manager);

    static void PlayClick();
    static void PlayMerge(int mergedNumber);
    static void PlayDrop();
    static void PlayCombo();
    static void PlayLevelClear();
    static void PlayGameOver();
    static void PlayCoin();

    // The scene's background loop; starting it again while it plays does not restart it.
    static void StartMusic();
    static void StopMusic();

    // The player's sound switch (it also pauses the whole audio output).
    static bool IsSoundOn();
    static void SetSoundOn(bool on);
    // The music preference: off mutes and pauses the background loop, on brings it back.
    static bool IsMusicOn();
    static void SetMusicOn(bool on);
};
