/*
 * Tests the named-sound player, WzAudioManager, down to the volumes and channels of SDL_mixer. A
 * play finds a sound's record by name, hands it the next of ten sources in turn and starts the
 * clip there, so an old record may still point at a source that another sound has taken over. Many
 * tests turn on that reuse, others on the lists of looping and saved sounds. Frames drive delays
 * and clean-up, while the mixer itself runs in real time.
 */
#include "tests/services/ServicesFixture.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <set>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "services/WzSoundManager.h"

namespace {

// A sine of 0.06 radians per sample is about 421 Hz. The length is cut to whole samples, so 0.02 s
// gives 882.
std::shared_ptr<AudioClip> Tone(float seconds)
{
    std::vector<float> samples(static_cast<size_t>(seconds * 44100));
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = 0.2f * std::sin(0.06f * static_cast<float>(i));
    }
    return AudioClip::FromSamples("tone", 44100, 1, std::move(samples));
}

// Leaves the other fields at their defaults, so a test that needs variance or another volume sets
// it on the record itself.
SoundDesc Named(std::string name, std::shared_ptr<AudioClip> clip)
{
    SoundDesc desc;
    desc.name = std::move(name);
    desc.clip = std::move(clip);
    return desc;
}

} // namespace

class WzAudioManagerTest : public ServicesFixture {
protected:
    void SetUp() override
    {
        ServicesFixture::SetUp();
        // All the sounds made here share this one clip, so a test that tells two of them apart
        // cannot be relying on the clip.
        auto clip = Tone(2.0f);
        GameObject* go = GameObject::Create("Audio");
        manager = go->AddComponent<WzAudioManager>();
        for (const char* name : { "click", "Click", "loop", "loop_b", "s01", "s02", "s03", "jingle" }) {
            manager->sounds.push_back(Named(name, clip));
        }
        // Appended rather than "n" + std::to_string(i): gcc 12 at -O3 warns falsely (-Wrestrict) on that form.
        for (int i = 0; i < 12; ++i) {
            manager->sounds.push_back(Named(std::string("n").append(std::to_string(i)), clip));
        }
        Frames(1); // the pool of sources is made on the first frame
    }

    // Returns the manager's own record, so changes made through it affect later plays. A misspelt
    // name throws and fails the test instead of handing back null.
    SoundDesc& Desc(std::string_view name)
    {
        for (SoundDesc& d : manager->sounds) {
            if (d.name == name) {
                return d;
            }
        }
        throw std::logic_error("no such sound");
    }

    WzAudioManager* manager { nullptr };
};

TEST_F(WzAudioManagerTest, SurvivesSceneLoadsAndALaterManagerRemovesItself)
{
    EXPECT_EQ(WzAudioManager::instance, manager);
    EXPECT_EQ(manager->AudioSources().size(), 10u);
    EXPECT_EQ(manager->GetGameObject().GetScene(), &SceneManager::PersistentScene());
    for (AudioSource* source : manager->AudioSources()) {
        EXPECT_FALSE(source->IsPlaying()) << "nothing plays on creation";
    }

    // A second manager must give way within a frame, and its whole object goes with it, not just
    // the component.
    GameObject* second = GameObject::Create("Audio2");
    second->AddComponent<WzAudioManager>();
    Frames(1);
    EXPECT_EQ(WzAudioManager::instance, manager);
    EXPECT_EQ(GameObject::Find("Audio2"), nullptr);

    // The manager pointer dangles from here on, so what follows uses the static members only.
    GameObject::DestroyImmediate(&manager->GetGameObject());
    EXPECT_EQ(WzAudioManager::instance, nullptr);
    EXPECT_EQ(WzAudioManager::Play("click"), nullptr) << "no manager, no sound, no crash";
}

TEST_F(WzAudioManagerTest, PlaysNamedSoundsExactlyAndIgnoresUnknownOnes)
{
    // Counts log lines while it lives, which shows that an unknown name is ignored without a
    // message.
    Log::Capture capture;
    EXPECT_EQ(WzAudioManager::Play("nope"), nullptr);
    EXPECT_EQ(WzAudioManager::Play("CLICK"), nullptr) << "names match exactly";
    EXPECT_EQ(capture.Count(), 0);

    SoundDesc* click = WzAudioManager::Play("click", 0.5f);
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->source.Get(), manager->AudioSources()[0]);
    EXPECT_TRUE(click->IsPlaying());
    // Full volume is 128 in SDL_mixer, so a factor of 0.5 gives 64.
    EXPECT_EQ(Mix_Volume(click->source->GetChannel(), -1), 64) << "volume × factor reaches the mixer";

    // The two helpers ask for different spellings, click and Click. With source 0 used by the play
    // above, they take sources 1 and 2, and the click record moves from source 0 to source 1.
    WzAudioManager::ButtonClicked();
    WzSoundManager::Click();
    EXPECT_EQ(Desc("click").source.Get(), manager->AudioSources()[1]);
    EXPECT_EQ(Desc("Click").source.Get(), manager->AudioSources()[2]);
}

TEST_F(WzAudioManagerTest, SoundSwitchedOffSilencesEveryPlayer)
{
    WzMusicSave::Init();
    WzMusicSave::ToggleSound();
    EXPECT_EQ(WzAudioManager::Play("click"), nullptr);
    EXPECT_EQ(WzAudioManager::PlayAndSave("jingle"), nullptr);
    EXPECT_EQ(WzAudioManager::PlayRandom("s", 3), nullptr);
    // A null result alone would not show that the mixer stayed idle, so the channels are counted
    // as well.
    EXPECT_EQ(Pool().BusyCount(), 0);

    WzMusicSave::ToggleSound();
    EXPECT_NE(WzAudioManager::Play("click"), nullptr);
    EXPECT_TRUE(Pool().IsChannelSounding(Desc("click").source->GetChannel()));
}

TEST_F(WzAudioManagerTest, TheEleventhSoundTakesBackTheFirstSource)
{
    for (int i = 0; i < 10; ++i) {
        WzAudioManager::Play(std::string("n").append(std::to_string(i)));
    }
    EXPECT_TRUE(Desc("n0").IsPlaying());
    // Ten plays have used sources 0 to 9, so the next one wraps round to source 0, where n0 is
    // still sounding.
    WzAudioManager::Play("n10");
    EXPECT_EQ(Desc("n10").source.Get(), Desc("n0").source.Get());
    // Both records now share a source as well as a clip, and that source is playing. The record
    // must therefore know that the play under way is no longer its own.
    EXPECT_FALSE(Desc("n0").IsPlaying()) << "its sound was cut";
    EXPECT_TRUE(Desc("n1").IsPlaying());
}

TEST_F(WzAudioManagerTest, StoppingASoundNeverCutsTheOneThatTookItsSource)
{
    WzAudioManager::Play("loop", 1, 0, true);
    // The loop holds source 0, n0 to n8 take sources 1 to 9, and n9 wraps round to source 0 again.
    for (int i = 0; i < 10; ++i) {
        WzAudioManager::Play(std::string("n").append(std::to_string(i)));
    }
    // "n9" now plays on the source the loop started on.
    ASSERT_EQ(Desc("n9").source.Get(), Desc("loop").source.Get());
    // The loop's record leaves the list, but the source it points at belongs to n9 now and must
    // keep playing.
    WzAudioManager::StopLoopSound("loop");
    EXPECT_TRUE(Desc("n9").IsPlaying());
    EXPECT_TRUE(manager->LoopAudios().empty());
}

TEST_F(WzAudioManagerTest, StopByNameSearchesSavedSoundsFirstThenLoops)
{
    WzAudioManager::Play("loop", 1, 0, true);
    WzAudioManager::Play("loop_b", 1, 0, true);
    WzAudioManager::PlayAndSave("jingle");
    WzAudioManager::PlayAndSave("jingle");
    EXPECT_EQ(manager->PlayingAudios().size(), 1u) << "a record is remembered once";

    // With false the name must match in full, so loop_b is left alone although it begins with the
    // same letters.
    WzAudioManager::StopSound("loop", false);
    EXPECT_FALSE(Desc("loop").IsPlaying());
    EXPECT_TRUE(Desc("loop_b").IsPlaying());
    EXPECT_TRUE(Desc("jingle").IsPlaying());

    // With true a part of the name is enough: gle is found inside jingle.
    WzAudioManager::StopSound("gle", true);
    EXPECT_FALSE(Desc("jingle").IsPlaying());
    EXPECT_TRUE(manager->PlayingAudios().empty());
    EXPECT_TRUE(Desc("loop_b").IsPlaying()) << "only one record is stopped per call";

    // Starts the stopped loop again so that StopAllSounds has two loops to end.
    WzAudioManager::Play("loop", 1, 0, true);
    WzAudioManager::StopAllSounds();
    EXPECT_FALSE(Desc("loop").IsPlaying());
    EXPECT_FALSE(Desc("loop_b").IsPlaying());
    EXPECT_TRUE(manager->LoopAudios().empty());
}

TEST_F(WzAudioManagerTest, FinishedSavedSoundsAreForgottenEachFrame)
{
    manager->sounds.push_back(Named("blip", Tone(0.02f)));
    ASSERT_NE(WzAudioManager::PlayAndSave("blip"), nullptr);
    ASSERT_EQ(manager->PlayingAudios().size(), 1u);
    // The mixer runs on its own thread in real time; wait for it the way one waits on a socket.
    const Uint32 start = SDL_GetTicks();
    // Each turn needs a frame, because the finished sound is dropped from the list during one. The
    // unsigned difference stays right even if the tick counter wraps, and 15 s is a limit for a
    // stalled mixer, not the expected wait.
    while (!manager->PlayingAudios().empty() && SDL_GetTicks() - start < 15000) {
        SDL_Delay(2);
        Frames(1);
    }
    EXPECT_TRUE(manager->PlayingAudios().empty());
}

TEST_F(WzAudioManagerTest, DelayedSoundsStartOnTheFrameTheirTimeComes)
{
    SoundDesc* desc = WzAudioManager::Play("jingle", 1, 0.5f);
    ASSERT_NE(desc, nullptr);
    // A delayed sound is given its channel at once, so the number can be read before anything is
    // heard.
    const int channel = desc->source->GetChannel();
    Frames(20); // a third of a second
    EXPECT_FALSE(Mix_Playing(channel));
    // The delay of 0.5 s is 30 frames. After 20 the channel is still idle, and after 35 it must be
    // sounding.
    Frames(15);
    EXPECT_TRUE(Pool().IsChannelSounding(channel));
}

TEST_F(WzAudioManagerTest, RandomNamesUseTheDocumentedDigits)
{
    // A fixed seed makes the draws repeatable. Sixty of them leave next to no chance of missing
    // one of three names.
    Random::Seed(42);
    std::set<std::string> played;
    for (int i = 0; i < 60; ++i) {
        SoundDesc* desc = WzAudioManager::PlayRandom("s", 3);
        ASSERT_NE(desc, nullptr);
        played.insert(desc->name);
    }
    // PlayRandom numbers from 1 and writes s01 with a leading zero, while Random below gives hit1
    // without one.
    EXPECT_EQ(played, (std::set<std::string> { "s01", "s02", "s03" }));

    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        names.insert(WzAudioManager::Random("hit", 12));
    }
    EXPECT_TRUE(names.contains("hit1"));
    EXPECT_TRUE(names.contains("hit12"));
    EXPECT_FALSE(names.contains("hit01"));
    EXPECT_FALSE(names.contains("hit0"));
    EXPECT_FALSE(names.contains("hit13"));
    // A count of zero still yields the first name and not an empty range.
    EXPECT_EQ(WzAudioManager::Random("hit", 0), "hit1");
}

TEST_F(WzAudioManagerTest, VarianceSpreadsLevelAndPitchAroundTheirBase)
{
    SoundDesc& desc = Desc("jingle");
    desc.volume = 0.5f;
    desc.volumeVariance = 0.4f;
    desc.pitch = 1.0f;
    desc.pitchVariance = 0.2f;
    Random::Seed(7);
    // The lows start high and the highs start low, so the first plays replace them.
    float lowV = 1, highV = 0, lowP = 2, highP = 0;
    for (int i = 0; i < 100; ++i) {
        // The factor of 2 lifts the top of the range to 1.2, which shows that the source keeps a
        // volume above 1 without cutting it.
        WzAudioManager::Play("jingle", 2);
        lowV = std::min(lowV, desc.source->GetVolume());
        highV = std::max(highV, desc.source->GetVolume());
        lowP = std::min(lowP, desc.source->GetPitch());
        highP = std::max(highP, desc.source->GetPitch());
    }
    // 0.5 × (1 ± 0.2) × 2 and 1 × (1 ± 0.1)
    EXPECT_GE(lowV, 0.8f - 1e-5f);
    EXPECT_LE(highV, 1.2f + 1e-5f);
    // The outer bounds alone would also pass with no variance at all. These four checks require
    // the draws to come close to both ends.
    EXPECT_LT(lowV, 0.85f);
    EXPECT_GT(highV, 1.15f);
    EXPECT_GE(lowP, 0.9f - 1e-5f);
    EXPECT_LE(highP, 1.1f + 1e-5f);
    EXPECT_LT(lowP, 0.93f);
    EXPECT_GT(highP, 1.07f);
}

TEST_F(WzAudioManagerTest, ASilentPlayDoesNotMuteItsSourceForLaterSounds)
{
    // Ten requests, one for each source. If a silent play took a source and left its volume at 0,
    // the next sound would be inaudible on whichever source it got.
    for (int i = 0; i < 10; ++i) {
        WzAudioManager::Play("click", 0);
    }
    EXPECT_EQ(Pool().BusyCount(), 0) << "an inaudible request plays nothing";
    SoundDesc* later = WzAudioManager::Play("jingle", 1);
    ASSERT_NE(later, nullptr);
    EXPECT_TRUE(later->IsPlaying());
    EXPECT_EQ(Mix_Volume(later->source->GetChannel(), -1), 128);
}
