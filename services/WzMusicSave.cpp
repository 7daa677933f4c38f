/*
 * Loads both switches into static flags and stores every toggle at once; the sound switch alone
 * also pauses the audio device. Until Init runs, both flags read as on.
 */
#include "services/WzMusicSave.h"

#include "platform/audio/AudioDevice.h"
#include "platform/store/SettingsStore.h"

void WzMusicSave::Init()
{
    SettingsStore& store = SettingsStore::I();
    SoundIsOn = store.GetInt(SOUND_ON, 1) == 1;
    MusicIsOn = store.GetInt(MUSIC_ON, 1) == 1;
    AudioDevice::SetPaused(!SoundIsOn);
}

void WzMusicSave::ToggleSound()
{
    SoundIsOn = !SoundIsOn;
    SettingsStore::I().SetInt(SOUND_ON, SoundIsOn ? 1 : 0);
    AudioDevice::SetPaused(!SoundIsOn);
}

void WzMusicSave::ToggleMusic()
{
    MusicIsOn = !MusicIsOn;
    SettingsStore::I().SetInt(MUSIC_ON, MusicIsOn ? 1 : 0);
}
