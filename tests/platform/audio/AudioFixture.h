#pragma once
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioChannelPool.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"

// A fresh runtime and a freshly opened (dummy-driver) audio device with a small channel pool.
class AudioFixture : public ::testing::Test {
protected:
    static constexpr int POOL_CHANNELS = 4;

    void SetUp() override
    {
        // The test harness means to set this for every test; keep the tests headless even where the
        // variable does not reach them.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        AudioDevice::SetPaused(false);
        AudioDeviceSettings settings;
        settings.mixerChannels = POOL_CHANNELS;
        ASSERT_TRUE(AudioDevice::Open(settings)) << "the dummy audio driver should always open";
    }
    void TearDown() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        AudioDevice::Close();
        AudioDevice::SetPaused(false);
        Clock::Reset();
    }

    // A mono sine at the device rate, with short fades so it never clicks.
    static std::shared_ptr<AudioClip> Tone(float seconds, float frequency = 440)
    {
        const auto frames = static_cast<size_t>(seconds * 44100);
        std::vector<float> samples(frames);
        for (size_t i = 0; i < frames; ++i) {
            samples[i] = 0.3f * std::sin(6.2831853f * frequency * static_cast<float>(i) / 44100.0f);
        }
        return AudioClip::FromSamples("tone", 44100, 1, std::move(samples));
    }

    AudioSource* NewSource(const std::shared_ptr<AudioClip>& clip, bool loop = false)
    {
        GameObject* go = GameObject::Create("source");
        auto* source = go->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->SetLoop(loop);
        return source;
    }

    // The mixer runs on the device's own thread in real time; this waits for it like a test waits on a
    // socket, with a generous deadline instead of a fixed sleep.
    static bool WaitFor(const std::function<bool()>& condition, Uint32 timeoutMs = 15000)
    {
        const Uint32 start = SDL_GetTicks();
        while (!condition()) {
            if (SDL_GetTicks() - start > timeoutMs) {
                return false;
            }
            SDL_Delay(2);
            AudioDevice::Update();
        }
        return true;
    }

    static AudioChannelPool& Pool() { return AudioDevice::Pool(); }

    Application app;
};
