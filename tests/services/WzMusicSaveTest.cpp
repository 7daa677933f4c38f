/*
 * Checks that the sound and music switches go through SettingsStore and that the sound switch also
 * drives the pause state of AudioDevice. The flags are static, so a test moves them away from the
 * expected value before Init, then reopens the store to stand for a restart.
 */
#include "tests/services/ServicesFixture.h"

class WzMusicSaveTest : public ServicesFixture { };

TEST_F(WzMusicSaveTest, FreshInstallHasSoundAndMusicOnAndTheOutputRunning)
{
    // Both flags start opposite to the expected value, so the checks pass only if Init itself sets
    // them.
    WzMusicSave::SoundIsOn = false;
    WzMusicSave::MusicIsOn = false;
    WzMusicSave::Init();
    EXPECT_TRUE(WzMusicSave::SoundIsOn);
    EXPECT_TRUE(WzMusicSave::MusicIsOn);
    EXPECT_FALSE(AudioDevice::IsPaused());
}

TEST_F(WzMusicSaveTest, SoundOffIsStoredPausesTheOutputAndSurvivesARestart)
{
    WzMusicSave::Init();
    WzMusicSave::ToggleSound();
    EXPECT_FALSE(WzMusicSave::SoundIsOn);
    // The fallback -5 is no switch state, so a missing key cannot pass for a stored 0.
    EXPECT_EQ(SettingsStore::I().GetInt("SOUND_ON", -5), 0);
    EXPECT_TRUE(AudioDevice::IsPaused());

    ReopenStore();
    // Pause and flag are set against the stored 0, so only Init reading the store can bring both
    // back.
    AudioDevice::SetPaused(false);
    WzMusicSave::SoundIsOn = true;
    WzMusicSave::Init();
    EXPECT_FALSE(WzMusicSave::SoundIsOn) << "the switch is read back from the file";
    EXPECT_TRUE(AudioDevice::IsPaused());

    WzMusicSave::ToggleSound();
    ReopenStore();
    WzMusicSave::Init();
    EXPECT_TRUE(WzMusicSave::SoundIsOn);
    EXPECT_EQ(SettingsStore::I().GetInt("SOUND_ON", -5), 1);
    EXPECT_FALSE(AudioDevice::IsPaused());
}

TEST_F(WzMusicSaveTest, OnlyAStoredOneCountsAsOn)
{
    struct Case {
        const char* what;
        int value;
        bool expectedOn;
    };
    // 2 and -1 would count as on under a plain nonzero test, so they pin the comparison with 1.
    const Case cases[] = { { "one", 1, true }, { "zero", 0, false }, { "two", 2, false }, { "minus one", -1, false } };
    for (const Case& c : cases) {
        SettingsStore::I().SetInt("SOUND_ON", c.value);
        SettingsStore::I().SetInt("MUSIC_ON", c.value);
        ReopenStore();
        WzMusicSave::Init();
        EXPECT_EQ(WzMusicSave::SoundIsOn, c.expectedOn) << c.what;
        EXPECT_EQ(WzMusicSave::MusicIsOn, c.expectedOn) << c.what;
        EXPECT_EQ(AudioDevice::IsPaused(), !c.expectedOn) << c.what;
    }
}

TEST_F(WzMusicSaveTest, MusicSwitchIsStoredButLeavesTheOutputAlone)
{
    WzMusicSave::Init();
    WzMusicSave::ToggleMusic();
    EXPECT_FALSE(WzMusicSave::MusicIsOn);
    EXPECT_FALSE(AudioDevice::IsPaused());
    ReopenStore();
    EXPECT_EQ(SettingsStore::I().GetInt("MUSIC_ON", -5), 0);
    WzMusicSave::Init();
    EXPECT_FALSE(WzMusicSave::MusicIsOn);
    EXPECT_TRUE(WzMusicSave::SoundIsOn);
}
