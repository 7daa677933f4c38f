/*
 * Exercises SoundManager's music and sound preferences, its music states and its limit on
 * simultaneous copies of one sound. The fixture records status events in two lists, and
 * MakeManager wires a manager to sources and clips before running its first frame. Tests then
 * compare the manager's own state with the mixer's channels, the recorded events and, after a
 * simulated restart, the stored values.
 */
#include "tests/services/ServicesFixture.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"

class SoundManagerTest : public ServicesFixture {
protected:
    void SetUp() override
    {
        // Must come first: the base SetUp clears both events and would drop listeners added before
        // it.
        ServicesFixture::SetUp();
        SoundManager::MusicStatusChanged.Subscribe([this](bool on) { musicEvents.push_back(on); });
        SoundManager::SoundStatusChanged.Subscribe([this](bool on) { soundEvents.push_back(on); });
    }

    SoundManager* MakeManager()
    {
        GameObject* go = GameObject::Create("Sound");
        auto* manager = go->AddComponent<SoundManager>();
        manager->bgmSource = go->AddComponent<AudioSource>();
        manager->sfxSource = go->AddComponent<AudioSource>();
        manager->background.clip = Clip(1.0f);
        manager->coin.clip = Clip(1.0f);
        // The first frame applies the stored preferences to the sources, so sources and clips are
        // assigned before it.
        Frames(1);
        return manager;
    }

    static std::shared_ptr<AudioClip> Clip(float seconds)
    {
        // A constant level of 0.1 is enough, since these tests look at state and volume and not at
        // the waveform. One second gives 44100 samples.
        return AudioClip::FromSamples("c", 44100, 1, std::vector<float>(static_cast<size_t>(seconds * 44100), 0.1f));
    }

    std::vector<bool> musicEvents;
    std::vector<bool> soundEvents;
};

TEST_F(SoundManagerTest, PreferencesStartOnAndPersistAcrossARestart)
{
    SoundManager* manager = MakeManager();
    EXPECT_EQ(SoundManager::Instance, manager);
    EXPECT_FALSE(manager->IsMusicOff());
    EXPECT_FALSE(manager->IsSoundOff());
    EXPECT_TRUE(musicEvents.empty()) << "applying the stored values at start changes nothing";

    manager->SetMusicOn(false);
    manager->ToggleSound();
    EXPECT_TRUE(manager->bgmSource->IsMute());
    EXPECT_TRUE(manager->sfxSource->IsMute());
    EXPECT_EQ(musicEvents, (std::vector<bool> { false }));
    EXPECT_EQ(soundEvents, (std::vector<bool> { false }));
    // Repeats the value already set. The list must stay at one entry, so listeners hear of changes
    // and not of calls.
    manager->SetMusicOn(false);
    EXPECT_EQ(musicEvents.size(), 1u) << "no event when nothing changed";

    // Destroys the first manager, so the second one can learn the preferences only from the store.
    SceneManager::Reset();
    EXPECT_EQ(SoundManager::Instance, nullptr);
    ReopenStore();
    // The fallback of -5 is neither on nor off, so a key that was not written cannot pass as a
    // stored 0.
    EXPECT_EQ(SettingsStore::I().GetInt("MusicPreference", -5), 0);
    EXPECT_EQ(SettingsStore::I().GetInt("SoundPreference", -5), 0);
    EXPECT_FALSE(SettingsStore::I().HasKey("MutePreference"));

    SoundManager* again = MakeManager();
    EXPECT_TRUE(again->IsMusicOff());
    EXPECT_TRUE(again->bgmSource->IsMute()) << "the stored preference mutes the new scene's music at start";
    EXPECT_TRUE(again->sfxSource->IsMute());
}

TEST_F(SoundManagerTest, MusicTogglePausesAndResumesTheLoop)
{
    SoundManager* manager = MakeManager();
    manager->PlayMusic(manager->background, true);
    EXPECT_EQ(manager->musicState, SoundManager::PlayingState::Playing);
    const int channel = manager->bgmSource->GetChannel();
    EXPECT_TRUE(Pool().IsChannelSounding(channel));

    // Music is on and playing, so the toggle both switches the preference off and pauses the loop.
    manager->ToggleMusic();
    EXPECT_EQ(manager->musicState, SoundManager::PlayingState::Paused);
    EXPECT_TRUE(manager->IsMusicOff());
    EXPECT_FALSE(Pool().IsChannelSounding(channel));

    // Resuming and pausing by hand must not upset the preference. It is still off before the next
    // toggle, which therefore switches it on and sets the paused loop going again.
    manager->ResumeMusic();
    manager->PauseMusic();
    manager->ToggleMusic();
    EXPECT_EQ(manager->musicState, SoundManager::PlayingState::Playing);
    EXPECT_TRUE(Pool().IsChannelSounding(channel));
    EXPECT_FALSE(manager->bgmSource->IsMute());

    manager->StopMusic();
    EXPECT_EQ(manager->musicState, SoundManager::PlayingState::Stopped);
    manager->ResumeMusic();
    EXPECT_EQ(manager->musicState, SoundManager::PlayingState::Stopped) << "only paused music resumes";
    EXPECT_FALSE(manager->bgmSource->IsPlaying());
}

TEST_F(SoundManagerTest, SimultaneousLimitDropsExtraCopiesAndScalesTheRest)
{
    SoundManager* manager = MakeManager();
    manager->maxSimultaneousSounds = 2;
    manager->PlaySound(manager->coin);
    manager->PlaySound(manager->coin);
    manager->PlaySound(manager->coin);
    EXPECT_EQ(manager->coin.simultaneousPlayCount, 2);
    EXPECT_EQ(Pool().BusyCount(), 2) << "the third request is dropped";
    std::vector<int> volumes;
    for (int ch = 0; ch < Pool().ChannelCount(); ++ch) {
        // Walks the mixer's channels directly, because PlaySound works on the sound and does not
        // tell which channel it took. Passing -1 to Mix_Volume reads the volume without changing
        // it.
        if (Mix_Playing(ch)) {
            volumes.push_back(Mix_Volume(ch, -1));
        }
    }
    // Sorted so that the check does not depend on which copy got which channel.
    std::sort(volumes.begin(), volumes.end());
    // The volume limit is 1 by default. The first copy gets 1 / 1, which is 128 in the mixer, and
    // the second 1 / 2, which is 64.
    EXPECT_EQ(volumes, (std::vector<int> { 64, 128 })) << "each copy plays at the limit divided by the copies then playing";

    // A copy stops counting after 0.7 of the clip's length in game time.
    Frames(30);
    EXPECT_EQ(manager->coin.simultaneousPlayCount, 2);
    // The clip lasts 1 s, so a copy counts for 0.7 s or 42 frames. After 30 frames both still
    // count, after 44 neither does.
    Frames(14);
    EXPECT_EQ(manager->coin.simultaneousPlayCount, 0);
    // With the count back at zero the limit no longer blocks a new copy.
    manager->PlaySound(manager->coin, false, false, 0.5f);
    EXPECT_EQ(manager->coin.simultaneousPlayCount, 1);
}
