/*
 * Steps an app by hand and reads the button's angle after each frame to check the shape, length
 * and end of the wobble. The haptics record shows whether the failure pulse was played, so the
 * settings store has to be open, with vibration switched on, before a test starts the behaviour.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ads/BuyButtonBehavior.h"
#include "platform/device/Haptics.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/store/SettingsStore.h"
#include "tests/platform/store/TempFolder.h"

namespace {

class BuyButtonBehaviorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Reset();
        Clock::Reset();
        ASSERT_TRUE(SettingsStore::Open(folder.File("settings.db")));
        SettingsStore::I().SetInt(Haptics::VIBRATION_SETTING_KEY, 1);
        Haptics::ClearRecord();
        button = GameObject::Create("CollectWithAdButton");
        wobble = button->AddComponent<BuyButtonBehavior>();
    }
    void TearDown() override
    {
        SceneManager::Reset();
        SettingsStore::Close();
        Clock::Reset();
    }
    // The swing count relies on this being signed, with one side below zero; angles from 0 to 360
    // would never change sign.
    float Angle() const { return button->GetTransform().localEulerAngles.z; }

    TempFolder folder;
    Application app;
    GameObject* button { nullptr };
    BuyButtonBehavior* wobble { nullptr };
};

TEST_F(BuyButtonBehaviorTest, WobblesFourAndAHalfTimesInASecondWithAFailurePulseThenRests)
{
    app.Step(0.1f);
    EXPECT_FALSE(wobble->IsEnabled()) << "idle until asked";
    wobble->StartBehaviour();
    EXPECT_EQ(Haptics::CountOf(HapticPulse::Failure), 1);
    int signChanges = 0;
    float previous = 0;
    float largest = 0;
    // 100 frames of 0.01 s make up the one second of the wobble.
    for (int frame = 0; frame < 100; ++frame) {
        app.Step(0.01f);
        const float angle = Angle();
        // A frame at exactly zero belongs to neither side, so the rest position adds no change.
        if (previous != 0 && angle != 0 && (angle > 0) != (previous > 0)) {
            ++signChanges;
        }
        largest = std::max(largest, std::fabs(angle));
        previous = angle;
    }
    // Four and a half swings are nine halves, with eight crossings between them.
    EXPECT_EQ(signChanges, 8) << "nine half swings";
    EXPECT_LE(largest, BuyButtonBehavior::AMPLITUDE);
    // Without a lower bound, a button that hardly moves would pass.
    EXPECT_GT(largest, 10.f);
    // Two more frames leave room for rounding in the summed frame times.
    app.Step(0.01f);
    app.Step(0.01f);
    EXPECT_EQ(Angle(), 0.f);
    EXPECT_FALSE(wobble->IsEnabled());
}

TEST_F(BuyButtonBehaviorTest, AnInactiveButtonDoesNothing)
{
    button->SetActive(false);
    wobble->StartBehaviour();
    EXPECT_EQ(Haptics::CountOf(HapticPulse::Failure), 0);
    // The timer still at its idle value shows that the call was ignored, not put off until the
    // button is active.
    EXPECT_EQ(wobble->Timer(), BuyButtonBehavior::IDLE_TIMER);
}

} // namespace
