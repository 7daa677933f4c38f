/*
 * Calls GameAudio inside a live scene and looks for the result in the player component, the
 * channel pool and the settings store. Effects go by name through the WzAudioManager that Install
 * returns, while music goes through a SoundManager prepared by GameAudio::Fill. The last test
 * leaves both players out and plays the bank's clips straight from AudioSources to count the
 * memory they hold.
 */
#include "tests/services/ServicesFixture.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipRenderQueue.h"
#include "services/GameAudio.h"
#include "services/GameSoundBank.h"

class GameAudioTest : public ServicesFixture { };

TEST_F(GameAudioTest, EffectsPlayTheirBankSoundsThroughTheNamedPlayer)
{
    WzAudioManager* manager = GameAudio::Install();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(GameAudio::Install(), manager) << "installed once";
    // The manager makes its sources on its first frame, so the plays below need this step.
    Frames(1);

    struct Case {
        void (*play)();
        const char* name;
    };
    // The lambda gives PlayMerge the same signature as the others. 256 is 2 to the 8th and the
    // steps start at 4, so it lands on step 7.
    const Case cases[] = {
        { GameAudio::PlayClick, "click" },
        { GameAudio::PlayDrop, "drop" },
        { GameAudio::PlayCombo, "combo" },
        { GameAudio::PlayLevelClear, "level_clear" },
        { GameAudio::PlayGameOver, "game_over" },
        { GameAudio::PlayCoin, "coin" },
        { [] { GameAudio::PlayMerge(256); }, "merge07" },
    };
    for (const Case& c : cases) {
        c.play();
        auto it = std::find_if(manager->sounds.begin(), manager->sounds.end(), [&](const SoundDesc& d) { return d.name == c.name; });
        ASSERT_NE(it, manager->sounds.end()) << c.name;
        EXPECT_TRUE(it->IsPlaying()) << c.name;
        EXPECT_EQ(it->source->GetClip(), it->clip) << c.name;
    }

    GameAudio::SetSoundOn(false);
    EXPECT_TRUE(AudioDevice::IsPaused());
    // Effects started above may still hold channels, so the check compares with this count and not
    // with zero.
    const int busy = Pool().BusyCount();
    GameAudio::PlayCoin();
    EXPECT_EQ(Pool().BusyCount(), busy) << "sound off starts nothing";
    GameAudio::SetSoundOn(true);
    EXPECT_FALSE(AudioDevice::IsPaused());
}

TEST_F(GameAudioTest, MusicFollowsTheMusicPreference)
{
    GameObject* go = GameObject::Create("Sound");
    auto* manager = go->AddComponent<SoundManager>();
    GameAudio::Fill(*manager);
    Frames(1);
    // Fill has the music rendered on the render thread; a start before it is done waits for it
    // (ClipRenderTest covers that wait).
    ClipRenderQueue::Drain();
    ASSERT_TRUE(manager->bgmSource);
    EXPECT_EQ(manager->background.clip, GameSoundBank::Shared().Get(GameSound::Music));

    GameAudio::StartMusic();
    // The channel number is kept because the later checks ask whether this same channel falls
    // silent and sounds again.
    const int channel = manager->bgmSource->GetChannel();
    EXPECT_TRUE(Pool().IsChannelSounding(channel));
    EXPECT_TRUE(manager->bgmSource->IsLoop());
    GameAudio::StartMusic();
    EXPECT_EQ(manager->bgmSource->GetPlaySerial(), 1u) << "a second start does not restart the loop";

    GameAudio::SetMusicOn(false);
    EXPECT_FALSE(GameAudio::IsMusicOn());
    EXPECT_FALSE(Pool().IsChannelSounding(channel));
    // This start happens with the preference off. It must still leave a loop behind, because
    // switching the preference on below has to make the channel sound without another StartMusic.
    GameAudio::StartMusic();
    EXPECT_TRUE(manager->bgmSource->IsMute()) << "starting while the preference is off stays silent";
    GameAudio::SetMusicOn(true);
    EXPECT_TRUE(Pool().IsChannelSounding(channel));
    EXPECT_FALSE(manager->bgmSource->IsMute());

    GameAudio::StopMusic();
    EXPECT_FALSE(manager->bgmSource->IsPlaying());

    // Without a scene player the preference is still stored.
    SceneManager::Reset();
    // The preference was last set to on, so reading off after the store is closed and reopened
    // proves that this call wrote it.
    GameAudio::SetMusicOn(false);
    ReopenStore();
    EXPECT_FALSE(GameAudio::IsMusicOn());
}

TEST_F(GameAudioTest, EachPlayedSoundIsHeldOnceIn16BitAtTheDevicesLayout)
{
    // A bank of its own starts with nothing rendered, so the final total counts just what this
    // test played.
    const GameSoundBank bank = GameSoundBank::Build();
    size_t total = 0;
    for (const auto& [name, clip] : bank.All()) {
        GameObject* go = GameObject::Create(name);
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->Play();
        EXPECT_TRUE(source->IsPlaying()) << name;
        // Play already reports the source as playing, but the channel is checked only once the
        // render has finished and the device has been updated.
        ClipRenderQueue::Drain();
        AudioDevice::Update();
        EXPECT_TRUE(Pool().IsChannelSounding(source->GetChannel())) << name;
        // Playing it again from a second place renders and holds nothing more.
        source->Play();
        // One 16-bit value per sample and output channel. A click of 0.06 s has 2646 samples,
        // which makes 10584 bytes on a two-channel device.
        const size_t bytes = clip->GetSampleCount() * static_cast<size_t>(AudioDevice::OutputChannels()) * sizeof(int16_t);
        EXPECT_EQ(clip->HeldBytes(), bytes) << name;
        total += bytes;
        source->Stop();
    }
    EXPECT_EQ(bank.HeldBytes(), total);
}
