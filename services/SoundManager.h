#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "services/Sound.h"
#include "services/StatusEvent.h"

class AudioSource;

// A scene's music and effects player with its own music and sound preferences. Muting follows the
// preferences; the effects limit keeps a burst of the same sound from piling up.
class SoundManager : public Component {
public:
    enum class PlayingState { Playing = 0, Paused = 1, Stopped = 2 };

    // Preference keys (integers, on when missing) and their values.
    static constexpr const char* MUSIC_PREFERENCE = "MusicPreference";
    static constexpr int MUSIC_ON = 1;
    static constexpr int MUSIC_OFF = 0;
    static constexpr const char* SOUND_PREFERENCE = "SoundPreference";
    static constexpr int SOUND_ON = 1;
    static constexpr int SOUND_OFF = 0;
    // Declared for the stored format; nothing reads or writes it.
    static constexpr const char* MUTE_PREFERENCE = "MutePreference";
    static constexpr int MUTED = 1;
    static constexpr int UN_MUTED = 0;
    // Part of a clip's length after which a copy no longer counts towards the limit.
    static constexpr float PLAY_COUNT_HOLD = 0.7f;

    static inline SoundManager* Instance { nullptr };
    // Raised when a preference actually changes.
    static inline StatusEvent MusicStatusChanged;
    static inline StatusEvent SoundStatusChanged;

    // Scene data.
    int maxSimultaneousSounds { 3 };
    Sound background;
    Sound button;
    Sound coin;
    Sound gameOver;
    Sound tick;
    Sound rewarded;
    Sound unlock;
    Sound audioClipScore;
    Sound audioClipCol;
    Handle<AudioSource> bgmSource;
    Handle<AudioSource> sfxSource;
    Handle<AudioSource> specialSfxSource;

    PlayingState musicState { PlayingState::Stopped };

    // A routine on this component: plays one copy unless `maxSimultaneousSounds` copies already play,
    // at `maxVolumeScale` (divided by the copies now playing when `autoScaleVolume`). `sound` must
    // outlive the routine, as the scene's own slots do.
    RoutineHandle PlaySound(Sound& sound, bool isSpecialSound = false, bool autoScaleVolume = true, float maxVolumeScale = 1);
    void PlayMusic(Sound& music, bool loop = true);
    void PauseMusic();
    void ResumeMusic();
    void StopMusic();

    bool IsMusicOff() const;
    void SetMusicOn(bool on);
    void ToggleMusic();
    bool IsSoundOff() const;
    void SetSoundOn(bool on);
    void ToggleSound();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine PlaySoundRoutine(Sound* sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale);
};
