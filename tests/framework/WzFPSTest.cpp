/*
 * Steps the application with fixed frame times and checks the frame rate that WzFPS works out and
 * writes to its label. The counter starts at zero, moves a tenth of the way to each new frame time
 * and shows the inverse, rounded up. It switches its own object off at creation, so each test has
 * to activate it before frames count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "framework/WzFPS.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/RichText.h"

namespace {

class WzFPSTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
    }
    void TearDown() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
    }
    Application m_app;
};

} // namespace

TEST_F(WzFPSTest, OffUntilSwitchedOnThenShowsTheSmoothedRate)
{
    GameObject* o = GameObject::Create("FPS");
    RichText* label = GameObject::Create("Text", &o->GetTransform())->AddComponent<RichText>();
    label->SetText("-");
    WzFPS* fps = o->AddComponent<WzFPS>();
    // The label is assigned after the component was created, so creation itself must do without
    // one.
    fps->fpsText = label;
    EXPECT_FALSE(o->IsActiveSelf()) << "it switches itself off at creation";
    m_app.Step(1.f / 60);
    EXPECT_EQ(label->GetText(), "-") << "nothing runs while off";

    o->SetActive(true);
    m_app.Step(1.f / 60);
    // A tenth of the first frame's time: the label starts high and settles.
    EXPECT_EQ(fps->GetShownFps(), 600);
    EXPECT_EQ(label->GetText(), "600");
    // Each frame leaves nine tenths of the gap, so after 200 frames less than a billionth of it
    // remains.
    for (int i = 0; i < 200; ++i) {
        m_app.Step(1.f / 60);
    }
    EXPECT_EQ(fps->GetShownFps(), 60);
    EXPECT_EQ(label->GetText(), "60");

    // One slow frame moves the smoothed time a tenth of the way: 1/60 + (1/30 - 1/60) / 10.
    m_app.Step(1.f / 30);
    // In numbers: 0.016667 + 0.001667 = 0.018333 seconds, which is 54.5 frames a second and rounds
    // up to 55.
    EXPECT_EQ(fps->GetShownFps(), static_cast<int>(std::ceil(1.0 / (1.0 / 60 + (1.0 / 30 - 1.0 / 60) * 0.1))));
    for (int i = 0; i < 200; ++i) {
        m_app.Step(1.f / 30);
    }
    EXPECT_EQ(label->GetText(), "30");
}

TEST_F(WzFPSTest, APausedGameStillShowsItsFrameRate)
{
    GameObject* o = GameObject::Create("FPS");
    WzFPS* fps = o->AddComponent<WzFPS>();
    o->SetActive(true);
    // Scaled time stands still at scale 0, so the counter has to measure real frame time to reach
    // 60 here.
    Clock::SetTimeScale(0);
    for (int i = 0; i < 200; ++i) {
        m_app.Step(1.f / 60);
    }
    EXPECT_EQ(fps->GetShownFps(), 60) << "without a label it still counts";
    EXPECT_NEAR(fps->deltaTime, 1.f / 60, 1e-5);
}
