/*
 * Checks how audio sources claim, hold and give up the channels of a four-channel pool, and what
 * reaches SDL_mixer as a result. Playing a source takes a channel from the pool, and the tests
 * read the outcome back from the source, the pool and the mixer itself. Mixing runs on the
 * device's own thread, so the natural end of a sound is awaited with WaitFor() instead of being
 * assumed. Delayed sounds start only when the clock has moved on and AudioDevice::Update() has
 * run, in that order. Most tests loop their tones so that no channel falls free by itself between
 * two checks.
 */
#include "tests/platform/audio/AudioFixture.h"

#include <SDL_mixer.h>

#include <atomic>
#include <set>

#include "platform/audio/AudioChunk.h"
#include "platform/audio/PcmConvert.h"
#include "platform/runtime/Log.h"

// Gives these tests a suite name of their own on the shared fixture.
class AudioSourceTest : public AudioFixture { };

TEST_F(AudioSourceTest, ClipPlaysOnAChannelAndTheChannelComesFreeWhenItEnds)
{
    AudioSource* source = NewSource(Tone(0.03f));
    source->Play();
    ASSERT_TRUE(source->IsPlaying());
    // Saved now because the source reports -1 once the clip has ended, and the number is needed
    // again for the reuse check.
    const int channel = source->GetChannel();
    ASSERT_GE(channel, 0);
    EXPECT_TRUE(Pool().IsChannelSounding(channel));
    EXPECT_EQ(Pool().BusyCount(), 1);

    ASSERT_TRUE(WaitFor([&] { return !source->IsPlaying(); })) << "a 30 ms clip should end";
    EXPECT_EQ(source->GetChannel(), -1);
    EXPECT_EQ(Pool().BusyCount(), 0);

    // The freed channel is the first one handed out again.
    AudioSource* other = NewSource(Tone(0.03f));
    other->Play();
    EXPECT_EQ(other->GetChannel(), channel);
}

TEST_F(AudioSourceTest, FullPoolHandsTheOldestChannelToTheNewSound)
{
    std::vector<AudioSource*> sources;
    std::set<int> channels;
    for (int i = 0; i < POOL_CHANNELS; ++i) {
        // Looping keeps every channel taken while the pool fills; a tone that ended early would
        // free one and the late sound would not have to cut anybody.
        sources.push_back(NewSource(Tone(0.5f), true));
        sources.back()->Play();
        // A set drops duplicates, so its size equals the number of sounds only if no two share a
        // channel.
        channels.insert(sources.back()->GetChannel());
    }
    EXPECT_EQ(channels.size(), static_cast<size_t>(POOL_CHANNELS)) << "each sound gets its own channel";
    EXPECT_EQ(Pool().StolenCount(), 0);

    AudioSource* late = NewSource(Tone(0.5f), true);
    late->Play();
    EXPECT_EQ(late->GetChannel(), 0) << "the first-started sound gives way";
    EXPECT_FALSE(sources[0]->IsPlaying()) << "the cut source no longer claims the channel";
    EXPECT_EQ(sources[0]->GetChannel(), -1);
    EXPECT_EQ(Pool().StolenCount(), 1);

    // Stopping the cut source must not silence the sound that took its channel.
    sources[0]->Stop();
    EXPECT_TRUE(late->IsPlaying());

    // A stopped source frees its channel: the next sound takes it without cutting anyone.
    sources[2]->Stop();
    AudioSource* next = NewSource(Tone(0.5f), true);
    next->Play();
    // The pool filled in order from 0, so sources[2] held channel 2, now the only free one. The
    // stolen count stays at 1 because nothing was cut.
    EXPECT_EQ(next->GetChannel(), 2);
    EXPECT_EQ(Pool().StolenCount(), 1);
}

TEST_F(AudioSourceTest, GlobalPauseHoldsEverySoundAndResumesThem)
{
    AudioSource* music = NewSource(Tone(0.5f), true);
    AudioSource* paused = NewSource(Tone(0.5f), true);
    music->Play();
    paused->Play();
    // Paused by itself before the global pause begins, so the end of the global pause must not
    // wake it.
    paused->Pause();

    AudioDevice::SetPaused(true);
    EXPECT_FALSE(Pool().IsChannelSounding(music->GetChannel()));
    EXPECT_TRUE(music->IsPlaying()) << "held by the global pause, not stopped";

    // A sound started during the pause waits for it to end.
    AudioSource* during = NewSource(Tone(0.03f));
    during->Play();
    EXPECT_TRUE(during->IsPlaying());
    // Mix_Playing() also reports a paused channel as playing, so false means that the sound was
    // not handed to the mixer at all, although the source already holds a channel and counts as
    // playing.
    EXPECT_FALSE(Mix_Playing(during->GetChannel())) << "nothing may reach the mixer while paused";

    AudioDevice::SetPaused(false);
    EXPECT_TRUE(Pool().IsChannelSounding(music->GetChannel()));
    EXPECT_TRUE(Pool().IsChannelSounding(during->GetChannel()));
    EXPECT_FALSE(Pool().IsChannelSounding(paused->GetChannel())) << "a source's own pause outlasts the global one";
    paused->UnPause();
    EXPECT_TRUE(Pool().IsChannelSounding(paused->GetChannel()));
}

TEST_F(AudioSourceTest, PauseSurvivesAClosedAndReopenedDevice)
{
    // The pause is set before the device goes away, so it has to be kept apart from the open
    // device. A play on the reopened device is held back until the pause is lifted.
    AudioDevice::SetPaused(true);
    AudioDevice::Close();
    ASSERT_TRUE(AudioDevice::Open());
    AudioSource* source = NewSource(Tone(0.5f), true);
    source->Play();
    EXPECT_FALSE(Mix_Playing(source->GetChannel()));
    AudioDevice::SetPaused(false);
    EXPECT_TRUE(Pool().IsChannelSounding(source->GetChannel()));
}

TEST_F(AudioSourceTest, DelayedPlayStartsWhenTheUnscaledClockReachesIt)
{
    AudioSource* source = NewSource(Tone(0.5f), true);
    Clock::SetTimeScale(0); // delays follow real time, not game time
    source->PlayDelayed(0.5f);
    EXPECT_TRUE(source->IsPlaying());
    // A delayed play claims its channel at once and counts as playing while it waits, so this
    // number stays good for the checks after the start.
    const int channel = source->GetChannel();
    EXPECT_FALSE(Mix_Playing(channel));

    // The first frame brings the clock to 0.3 s, short of the 0.5 s delay; the second brings it to
    // 0.6 s and the sound starts. Update() has to follow each BeginFrame(), since it is what looks
    // at the new time.
    Clock::BeginFrame(0.3f);
    AudioDevice::Update();
    EXPECT_FALSE(Mix_Playing(channel));
    Clock::BeginFrame(0.3f);
    AudioDevice::Update();
    EXPECT_TRUE(Pool().IsChannelSounding(channel));
}

TEST_F(AudioSourceTest, OneShotsLayerAndStopEndsThemAll)
{
    auto clip = Tone(0.5f);
    AudioSource* source = NewSource(clip, true);
    source->Play();
    source->PlayOneShot(clip, 0.5f);
    source->PlayOneShot(clip);
    // The looped clip and the two one-shots each hold a channel of their own.
    EXPECT_EQ(Pool().BusyCount(), 3);

    source->SetVolume(0.5f);
    // A volume of -1 only reads the current one. SDL_mixer's full volume is 128, so 0.5 gives 64.
    EXPECT_EQ(Mix_Volume(source->GetChannel(), -1), 64);
    source->SetMute(true);
    // In a fresh pool the three voices sit on channels 0 to 2, so this loop reaches the one-shots
    // as well, which GetChannel() does not report.
    for (int ch = 0; ch < 3; ++ch) {
        EXPECT_EQ(Mix_Volume(ch, -1), 0) << "mute reaches every voice of the source, channel " << ch;
    }
    source->SetMute(false);
    // Muting leaves the set volume alone, so 0.5 comes back without another SetVolume().
    EXPECT_EQ(Mix_Volume(source->GetChannel(), -1), 64);

    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Pool().BusyCount(), 0);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingASourceStopsIt)
{
    AudioSource* disabled = NewSource(Tone(0.5f), true);
    AudioSource* destroyed = NewSource(Tone(0.5f), true);
    disabled->Play();
    destroyed->Play();
    ASSERT_EQ(Pool().BusyCount(), 2);

    // Both ways of ending a source free its channel within the call; no Update() is needed in
    // between.
    disabled->GetGameObject().SetActive(false);
    EXPECT_EQ(Pool().BusyCount(), 1);
    GameObject::DestroyImmediate(&destroyed->GetGameObject());
    EXPECT_EQ(Pool().BusyCount(), 0);
}

TEST_F(AudioSourceTest, PitchResamplesTheClipAndNearbyPitchesShareOneCopy)
{
    auto clip = Tone(0.1f);
    const size_t frames = clip->GetSampleCount();
    const size_t bytesPerFrame = 2 * sizeof(int16_t); // stereo, 16-bit
    struct Case {
        float pitch;
        double step;
    };
    // The tone has the device's rate, so the read step equals the pitch. At pitch 2, 4410 frames
    // become 2205, which is 8820 bytes at 4 bytes per stereo frame.
    for (const Case c : { Case { 1.0f, 1.0 }, Case { 2.0f, 2.0 }, Case { 0.5f, 0.5 } }) {
        auto chunk = clip->ChunkFor(c.pitch);
        ASSERT_TRUE(chunk);
        EXPECT_EQ(chunk->Get()->alen, PcmConvert::OutputFrames(frames, c.step) * bytesPerFrame) << "pitch " << c.pitch;
    }
    // Compares the chunks themselves, not their contents: a pitch 0.004 away gets the very same
    // copy, one 0.01 away gets its own.
    EXPECT_EQ(clip->ChunkFor(1.004f), clip->ChunkFor(1.0f));
    EXPECT_NE(clip->ChunkFor(1.01f), clip->ChunkFor(1.0f));

    // A reopened device gets fresh copies.
    auto before = clip->ChunkFor(1.0f);
    AudioDevice::Close();
    ASSERT_TRUE(AudioDevice::Open());
    EXPECT_NE(clip->ChunkFor(1.0f), before);
}

TEST_F(AudioSourceTest, NoDeviceMakesEverythingASilentNoOpWithOneLogLine)
{
    AudioDevice::Close();
    // Starts after the fixture's device is closed, so the count covers only the failed open and
    // the calls that follow it.
    Log::Capture capture;
    AudioDeviceSettings settings;
    settings.driver = "no-such-driver";
    EXPECT_FALSE(AudioDevice::Open(settings));
    EXPECT_FALSE(AudioDevice::IsOpen());
    EXPECT_EQ(capture.Count(), 1);
    EXPECT_TRUE(capture.Contains("audio: no audio output"));

    auto clip = Tone(0.1f);
    AudioSource* source = NewSource(clip, true);
    // From here every call runs without a device. None may claim a channel or log, which the
    // checks after them confirm: no channel, no chunk, and still one line in total.
    source->Play();
    source->PlayDelayed(1);
    source->PlayOneShot(clip);
    source->SetVolume(0.2f);
    source->Pause();
    source->UnPause();
    AudioDevice::SetPaused(true);
    AudioDevice::SetPaused(false);
    AudioDevice::Update();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(source->GetChannel(), -1);
    EXPECT_FALSE(clip->ChunkFor(1));
    source->Stop();
    EXPECT_EQ(capture.Count(), 1) << "silence is not worth a line per sound";

    // The failure does not stick: the platform's own driver still opens afterwards.
    EXPECT_TRUE(AudioDevice::Open());
}

TEST_F(AudioSourceTest, AfterCloseAPlayingClipMayBeFreedWhileTheDeviceWindsDown)
{
    // The hook runs on the audio thread, hence the atomic. It is static because SDL_mixer takes a
    // plain function pointer, so the lambda cannot capture a local.
    static std::atomic<int> mixes { 0 };
    Mix_SetPostMix([](void*, Uint8*, int) { mixes.fetch_add(1); }, nullptr);
    auto clip = Tone(2.0f);
    AudioSource* source = NewSource(clip, true);
    source->Play();
    // Waits until at least three passes are done, so the clip is really being mixed when the
    // device closes.
    ASSERT_TRUE(WaitFor([&] { return mixes.load() > 2; }));

    AudioDevice::Close();
    EXPECT_FALSE(source->IsPlaying());
    GameObject::DestroyImmediate(&source->GetGameObject());
    clip.reset(); // the last share of its samples
    // The device goes on mixing until the next Open() takes it down; no pass may read the freed
    // samples (the sanitiser builds watch this).
    const int after = mixes.load();
    // Needs at least three more passes after the samples are gone, enough for a channel that still
    // played them to read freed memory.
    EXPECT_TRUE(WaitFor([&] { return mixes.load() > after + 2; }));
    Mix_SetPostMix(nullptr, nullptr);
}
