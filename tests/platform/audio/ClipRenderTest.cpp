/*
 * Checks clips made from a recipe, a function that produces the samples when they are first needed
 * instead of when the clip is created. The render happens either inside the call that needs it or
 * on a render thread fed by ClipRenderQueue. The recipes here count their runs and can block on a
 * gate, which lets a test look at plays that are still waiting. Such a play starts in two steps:
 * the render finishes, which Drain() waits for, and then AudioDevice::Update() starts the waiting
 * sources.
 */
#include "tests/platform/audio/AudioFixture.h"

#include <SDL_mixer.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>

#include "platform/audio/AudioChunk.h"
#include "platform/audio/ClipRenderQueue.h"
#include "platform/runtime/Log.h"

namespace {

constexpr size_t FRAMES = 44100; // 1 s at 44.1 kHz: long enough to still sound when checked

// A recipe that counts its runs and, when given a gate, does not finish before the test opens it.
struct CountingRecipe {
    // Shared with each recipe handed out, so the test can still read the count while the clip
    // keeps its own copy of the function.
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    // Left empty, it is not valid() and the recipe runs straight through without waiting.
    std::shared_future<void> gate;

    AudioClip::Recipe Get() const
    {
        // Captures copies of the two members instead of this, so the recipe stays usable after the
        // CountingRecipe is gone.
        return [runs = runs, gate = gate] {
            runs->fetch_add(1);
            if (gate.valid()) {
                gate.wait();
            }
            return std::vector<float>(FRAMES, 0.25f);
        };
    }
};

// Opens the gate when the test ends whatever happened, so the render thread never stays blocked.
struct Gate {
    // Has to be declared before the future, which is taken from it during member initialisation.
    std::promise<void> promise;
    std::shared_future<void> future = promise.get_future().share();
    bool open { false };

    void Open()
    {
        // Setting a promise twice throws, so the flag lets the destructor run after a test has
        // already opened the gate.
        if (!open) {
            open = true;
            promise.set_value();
        }
    }
    ~Gate() { Open(); }
};

} // namespace

class ClipRenderTest : public AudioFixture { };

TEST_F(ClipRenderTest, AClipNeverPlayedIsNeverRendered)
{
    CountingRecipe recipe;
    // Both modes share one counter, so the single zero at the end covers the two of them.
    for (AudioClip::RenderOn on : { AudioClip::RenderOn::FirstPlay, AudioClip::RenderOn::RenderThread }) {
        auto clip = AudioClip::FromRecipe("lazy", 44100, 1, FRAMES, recipe.Get(), on);
        ASSERT_TRUE(clip);
        AudioSource* source = NewSource(clip, true);
        // Count and length come from the declared frames, 44100 / 44100 Hz = 1 s, and must not
        // trigger a render.
        EXPECT_EQ(clip->GetSampleCount(), FRAMES);
        EXPECT_FLOAT_EQ(clip->GetLength(), 1.0f);
        source->SetVolume(0.5f);
        source->Stop();
        app.Step(1.f / 60.f);
        EXPECT_FALSE(clip->IsRendered());
        EXPECT_EQ(clip->HeldBytes(), 0u);
    }
    // Lets queued work finish first, so a render started by mistake would be counted before the
    // check.
    ClipRenderQueue::Drain();
    EXPECT_EQ(recipe.runs->load(), 0);
}

TEST_F(ClipRenderTest, FirstPlayRendersOnceIntoTheBufferTheMixerPlays)
{
    CountingRecipe recipe;
    auto clip = AudioClip::FromRecipe("lazy", 44100, 1, FRAMES, recipe.Get());
    ASSERT_TRUE(clip);
    AudioSource* first = NewSource(clip);
    AudioSource* second = NewSource(clip);
    // Samples asked for from another thread at the same time as the plays.
    std::thread reader([&] { EXPECT_EQ(clip->GetSamples().size(), FRAMES); });
    // The two plays and the reader thread may all want the samples at once, yet only one run is
    // allowed.
    first->Play();
    second->PlayOneShot(clip);
    reader.join();

    EXPECT_EQ(recipe.runs->load(), 1);
    EXPECT_TRUE(Pool().IsChannelSounding(first->GetChannel())) << "a quick recipe plays inside the call";
    auto chunk = clip->ChunkFor(1);
    ASSERT_TRUE(chunk);
    // On a stereo device this is 44100 * 2 * 2 = 176400 bytes. HeldBytes() has to match it
    // exactly, so the clip keeps no float samples beside the encoded buffer.
    const size_t bytes = FRAMES * static_cast<size_t>(AudioDevice::OutputChannels()) * sizeof(int16_t);
    EXPECT_EQ(chunk->Get()->alen, bytes) << "16-bit, in the device's channel count, as long as the recipe";
    EXPECT_EQ(clip->HeldBytes(), bytes) << "the mixer plays the held buffer itself, not a copy";
    EXPECT_EQ(AudioDevice::Format(), AUDIO_S16SYS);
    int16_t firstSample = 0;
    std::memcpy(&firstSample, chunk->Get()->abuf, sizeof(firstSample));
    // 0.25 * 32767 = 8191.75, which rounds to 8192.
    EXPECT_EQ(firstSample, static_cast<int16_t>(std::lround(0.25f * 32767)));

    // A reopened device plays the same held samples, and nothing renders again.
    AudioDevice::Close();
    ASSERT_TRUE(AudioDevice::Open());
    first->Play();
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(clip->HeldBytes(), bytes);
    EXPECT_EQ(recipe.runs->load(), 1);
}

TEST_F(ClipRenderTest, APlayBeforeTheRenderThreadIsDoneStartsWhenItIs)
{
    Gate gate;
    CountingRecipe recipe;
    // With the gate shut, the render thread stays inside the recipe until gate.Open().
    recipe.gate = gate.future;
    auto clip = AudioClip::FromRecipe("slow", 44100, 1, FRAMES, recipe.Get(), AudioClip::RenderOn::RenderThread);
    ASSERT_TRUE(clip);
    AudioSource* looped = NewSource(clip, true);
    // Has no clip of its own; the one-shot brings the clip along.
    AudioSource* layered = NewSource(nullptr);
    AudioSource* paused = NewSource(clip, true);
    AudioSource* stopped = NewSource(clip, true);

    looped->Play();
    layered->PlayOneShot(clip);
    paused->Play();
    stopped->Play();
    paused->Pause();
    stopped->Stop();
    EXPECT_TRUE(looped->IsPlaying()) << "the play is waiting, not dropped";
    EXPECT_TRUE(layered->IsPlaying());
    EXPECT_FALSE(Pool().IsChannelSounding(looped->GetChannel()));
    EXPECT_TRUE(clip->IsRendering());
    AudioDevice::Update();
    EXPECT_FALSE(Pool().IsChannelSounding(looped->GetChannel())) << "an update before the render leaves it waiting";
    // A waiting play already holds its channel. The looped, layered and paused sources make three,
    // and the stopped one has given its channel back.
    EXPECT_EQ(Pool().BusyCount(), 3);

    gate.Open();
    ClipRenderQueue::Drain();
    EXPECT_TRUE(clip->IsRendered());
    // Drain() only sees the render through; this update then starts the plays that waited for it.
    AudioDevice::Update();
    EXPECT_TRUE(Pool().IsChannelSounding(looped->GetChannel()));
    EXPECT_TRUE(layered->IsPlaying());
    EXPECT_FALSE(Pool().IsChannelSounding(paused->GetChannel())) << "paused while waiting stays paused";
    EXPECT_FALSE(stopped->IsPlaying()) << "the stopped play never starts";
    paused->UnPause();
    EXPECT_TRUE(Pool().IsChannelSounding(paused->GetChannel()));
    EXPECT_EQ(recipe.runs->load(), 1);
}

TEST_F(ClipRenderTest, BadRecipesAreRefusedOrHeldToTheirLength)
{
    CountingRecipe recipe;
    // Each of these calls spoils one argument and gets no clip back.
    EXPECT_FALSE(AudioClip::FromRecipe("none", 44100, 1, FRAMES, nullptr));
    EXPECT_FALSE(AudioClip::FromRecipe("empty", 44100, 1, 0, recipe.Get()));
    EXPECT_FALSE(AudioClip::FromRecipe("rate", 0, 1, FRAMES, recipe.Get()));
    EXPECT_FALSE(AudioClip::FromRecipe("channels", 44100, 0, FRAMES, recipe.Get()));

    Log::Capture capture;
    // The recipe yields 44100 samples whatever is declared, so a clip of 88200 gets a silent
    // second half and one of 22050 loses its tail.
    auto shorter = AudioClip::FromRecipe("short", 44100, 1, FRAMES * 2, recipe.Get());
    auto longer = AudioClip::FromRecipe("long", 44100, 1, FRAMES / 2, recipe.Get());
    ASSERT_TRUE(shorter && longer);
    EXPECT_EQ(shorter->GetSamples().size(), FRAMES * 2) << "padded with silence";
    EXPECT_EQ(shorter->GetSamples().back(), 0.0f);
    EXPECT_EQ(longer->GetSamples().size(), FRAMES / 2) << "cut";
    EXPECT_TRUE(capture.Contains("audio: clip \"short\" rendered"));
    // One run for each accepted clip, although the short one is asked for its samples twice; the
    // refused recipes never ran.
    EXPECT_EQ(recipe.runs->load(), 2);
}
