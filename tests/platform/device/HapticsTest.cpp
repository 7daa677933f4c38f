/*
 * Checks that a vibration setting decides whether a haptic pulse is played, and that a played
 * pulse is both recorded and passed to the motor callback. The fixture gives each test an empty
 * settings store in a directory of its own, an empty record and no motor.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/device/Haptics.h"
#include "platform/store/SettingsStore.h"

namespace {

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run in parallel out of each other's store.
        m_dir = std::filesystem::temp_directory_path() / ("haptics-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        ASSERT_TRUE(SettingsStore::Open((m_dir / "settings.db").string()));
        SettingsStore::I().DeleteAll();
        Haptics::ClearRecord();
        Haptics::SetMotor({});
    }
    void TearDown() override
    {
        // The store is closed before its directory is deleted, since its file lies inside.
        SettingsStore::Close();
        std::filesystem::remove_all(m_dir);
    }
    std::filesystem::path m_dir;
};

} // namespace

TEST_F(HapticsTest, PlaysAndRecordsWhileTheSwitchIsAbsentOrOne)
{
    EXPECT_TRUE(Haptics::Light());
    SettingsStore::I().SetInt("WZ_VIBRATE", 1);
    EXPECT_TRUE(Haptics::Heavy());
    EXPECT_EQ(Haptics::Played(), (std::vector<HapticPulse> { HapticPulse::Light, HapticPulse::Heavy }));
    EXPECT_EQ(Haptics::CountOf(HapticPulse::Heavy), 1);
}

TEST_F(HapticsTest, SilentForEveryOtherSwitchValue)
{
    // Only 1 or a missing key plays; other numbers do not count as on.
    for (int value : { 0, 2, 5, -1 }) {
        SettingsStore::I().SetInt("WZ_VIBRATE", value);
        EXPECT_FALSE(Haptics::Play(HapticPulse::Medium)) << value;
        EXPECT_FALSE(Haptics::Success()) << value;
    }
    EXPECT_TRUE(Haptics::Played().empty());
}

TEST_F(HapticsTest, TheMotorHearsOnlyPlayedPulses)
{
    std::vector<HapticPulse> felt;
    Haptics::SetMotor([&](HapticPulse p) { felt.push_back(p); });
    Haptics::Failure();
    SettingsStore::I().SetInt("WZ_VIBRATE", 0);
    Haptics::Light();
    EXPECT_EQ(felt, (std::vector<HapticPulse> { HapticPulse::Failure }));
    // The callback refers to the local vector, so it has to go before that vector does.
    Haptics::SetMotor({});
}

TEST_F(HapticsTest, RecordStaysBounded)
{
    for (int i = 0; i < 10000; ++i) {
        Haptics::Light();
    }
    // Of 10000 pulses at most 4096 stay, yet trimming must not empty the record.
    EXPECT_LE(Haptics::Played().size(), 4096u);
    EXPECT_GT(Haptics::Played().size(), 1000u);
}
