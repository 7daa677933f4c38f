/*
 * Applies the stored music and sound switches as mute flags on the audio sources and follows the
 * music's play, pause and stop state apart from them. A setter writes the store first, then mutes,
 * then notifies, so listeners already see the new state. Effects go through a routine that counts
 * the running copies in the Sound itself, so each slot has its own limit.
 */
#include "services/SoundManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/store/SettingsStore.h"

void SoundManager::Awake()
{
    Instance = this;
}

void SoundManager::Start()
{
    SetMusicOn(!IsMusicOff());
    SetSoundOn(!IsSoundOff());
}

void SoundManager::OnDestroy()
{
    // A later manager's Awake overwrites Instance, so an older one being destroyed must not clear
    // the newer pointer.
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool SoundManager::IsMusicOff() const
{
    return SettingsStore::I().GetInt(MUSIC_PREFERENCE, MUSIC_ON) == MUSIC_OFF;
}

bool SoundManager::IsSoundOff() const
{
    return SettingsStore::I().GetInt(SOUND_PREFERENCE, SOUND_ON) == SOUND_OFF;
}

void SoundManager::SetMusicOn(bool on)
{
    SettingsStore& store = SettingsStore::I();
    // Read before the write, since the event depends on the difference. A missing key reads as on,
    // so switching on for the first time raises nothing.
    const int before = store.GetInt(MUSIC_PREFERENCE, MUSIC_ON);
    const int now = on ? MUSIC_ON : MUSIC_OFF;
    store.SetInt(MUSIC_PREFERENCE, now);
    if (AudioSource* bgm = bgmSource.Get()) {
        bgm->SetMute(!on);
    }
    if (before != now) {
        MusicStatusChanged.Raise(on);
    }
}

void SoundManager::SetSoundOn(bool on)
{
    SettingsStore& store = SettingsStore::I();
    const int before = store.GetInt(SOUND_PREFERENCE, SOUND_ON);
    const int now = on ? SOUND_ON : SOUND_OFF;
    store.SetInt(SOUND_PREFERENCE, now);
    if (AudioSource* sfx = sfxSource.Get()) {
        sfx->SetMute(!on);
    }
    if (AudioSource* special = specialSfxSource.Get()) {
        special->SetMute(!on);
    }
    if (before != now) {
        SoundStatusChanged.Raise(on);
    }
}

void SoundManager::ToggleMusic()
{
    if (IsMusicOff()) {
        SetMusicOn(true);
        // Only paused music resumes; stopped music stays stopped when the switch goes on.
        if (musicState == PlayingState::Paused) {
            ResumeMusic();
        }
    } else {
        SetMusicOn(false);
        if (musicState == PlayingState::Playing) {
            PauseMusic();
        }
    }
}

void SoundManager::ToggleSound()
{
    SetSoundOn(IsSoundOff());
}

void SoundManager::PlayMusic(Sound& music, bool loop)
{
    if (AudioSource* bgm = bgmSource.Get()) {
        bgm->SetClip(music.clip);
        bgm->SetLoop(loop);
        bgm->Play();
    }
    musicState = PlayingState::Playing;
}

void SoundManager::PauseMusic()
{
    if (AudioSource* bgm = bgmSource.Get()) {
        bgm->Pause();
    }
    musicState = PlayingState::Paused;
}

void SoundManager::ResumeMusic()
{
    if (musicState != PlayingState::Paused) {
        return;
    }
    if (AudioSource* bgm = bgmSource.Get()) {
        bgm->UnPause();
    }
    musicState = PlayingState::Playing;
}

void SoundManager::StopMusic()
{
    if (AudioSource* bgm = bgmSource.Get()) {
        bgm->Stop();
    }
    musicState = PlayingState::Stopped;
}

RoutineHandle SoundManager::PlaySound(Sound& sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale)
{
    return StartRoutine(PlaySoundRoutine(&sound, isSpecialSound, autoScaleVolume, maxVolumeScale));
}

Routine SoundManager::PlaySoundRoutine(Sound* sound, bool isSpecialSound, bool autoScaleVolume, float maxVolumeScale)
{
    // With a limit of 3, a fourth copy ends here without touching the count.
    if (sound->simultaneousPlayCount >= maxSimultaneousSounds) {
        co_return;
    }
    ++sound->simultaneousPlayCount;
    float volume = maxVolumeScale;
    if (autoScaleVolume) {
        // The count already includes this copy: at scale 1, successive overlapping copies get 1,
        // 0.5 and 0.33, while earlier ones keep their volume.
        volume /= static_cast<float>(sound->simultaneousPlayCount);
    }
    AudioSource* target = isSpecialSound && specialSfxSource ? specialSfxSource.Get() : sfxSource.Get();
    if (target && sound->clip) {
        target->PlayOneShot(sound->clip, volume);
    }
    // A 2-second clip holds its place for 1.4 seconds. The count must drop afterwards, or the slot
    // would fill up for good.
    co_await WaitSeconds { PLAY_COUNT_HOLD * (sound->clip ? sound->clip->GetLength() : 0.0f) };
    --sound->simultaneousPlayCount;
}
