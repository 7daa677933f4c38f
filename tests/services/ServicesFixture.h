/*
 * Prepares and clears the process-wide state that the service tests share: scenes, routines,
 * clock, sound switches, audio device and settings store. SetUp resets the statics before it opens
 * the device and the store, and TearDown destroys the scene while both are still open. Tests move
 * game time with Frames and read mixer state through Pool. A derived fixture that overrides SetUp
 * must call this one first.
 */
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/audio/AudioChannelPool.h"
#include "platform/audio/AudioDevice.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "services/SoundManager.h"
#include "services/WzAudioManager.h"
#include "services/WzMusicSave.h"

// A fresh runtime, a dummy audio device and a real settings-store file per test.
class ServicesFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The final 0 keeps a driver already set in the environment. SDL reads the variable when
        // audio opens, so it must be set before Open.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        WzMusicSave::SoundIsOn = true;
        WzMusicSave::MusicIsOn = true;
        WzAudioManager::SetVolumeFactor(1);
        // The events are static and outlive a test. Listeners left from an earlier one may hold a
        // pointer to its destroyed fixture.
        SoundManager::MusicStatusChanged.Clear();
        SoundManager::SoundStatusChanged.Clear();
        AudioDevice::SetPaused(false);
        ASSERT_TRUE(AudioDevice::Open());

        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::filesystem::path folder = std::filesystem::path(FRANDLE_BINARY_DIR) / "test-data" / "services";
        std::filesystem::create_directories(folder);
        // Suite and test name make the file unique, so two tests do not share stored preferences.
        m_storePath = (folder / (std::string(info->test_suite_name()) + "." + info->name() + ".db")).string();
        // An interrupted run skips TearDown, so leftovers are removed before opening as well.
        RemoveStoreFiles();
        ASSERT_TRUE(SettingsStore::Open(m_storePath));
    }
    void TearDown() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        SettingsStore::Close();
        RemoveStoreFiles();
        AudioDevice::Close();
        AudioDevice::SetPaused(false);
        WzMusicSave::SoundIsOn = true;
        Clock::Reset();
    }

    // What a restart of the game does to the store: commit, close, open the same file again.
    void ReopenStore()
    {
        SettingsStore::Close();
        ASSERT_TRUE(SettingsStore::Open(m_storePath));
    }

    // Advances game time, not the mixer's real time: 30 default frames are half a second.
    void Frames(int n, float dt = 1.f / 60.f)
    {
        for (int i = 0; i < n; ++i) {
            app.Step(dt);
        }
    }

    static AudioChannelPool& Pool() { return AudioDevice::Pool(); }

    Application app;

private:
    void RemoveStoreFiles()
    {
        // SQLite keeps -wal and -shm files beside a database in write-ahead mode. Removing a file
        // that does not exist is not an error.
        for (const char* suffix : { "", "-wal", "-shm" }) {
            std::filesystem::remove(m_storePath + suffix);
        }
    }

    std::string m_storePath;
};
