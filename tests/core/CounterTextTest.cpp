/*
 * Checks how two on-screen counters follow the score and coins held in UserData: the score rolls
 * up in timed steps but drops at once, coins jump straight to the new value, and a change bounces
 * the holder around the label. A test stores a value, builds a counter with MakeCounter() and then
 * drives the application frame by frame at a fixed frame time. Changes() runs those frames until
 * the label reaches a target, and its list of labels and times shows whether the counter rolled or
 * jumped.
 */
#include "tests/core/StoreFixture.h"

#include <string>
#include <vector>

#include "core/CoinText.h"
#include "core/ScoreText.h"
#include "core/UserData.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/SceneManager.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"

namespace {

// The heads-up counters on a real progress store, stepped frame by frame: a bouncing holder with
// the label inside, as the in-game scene builds them.
class CounterTextTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        // Created after the resets, so the canvas belongs to the new scene and not to the one
        // being dropped.
        m_canvas = UiFactory::CreateCanvas("HUD", 0);
    }
    void TearDown() override
    {
        SceneManager::Reset();
        RoutineScheduler::Clear();
        Clock::Reset();
        StoreFixture::TearDown();
    }

    template<typename T>
    T* MakeCounter(const std::string& name, Vector3 holderAt, bool withHolder = true)
    {
        GameObject* panel = UiFactory::CreateRect(name + "Panel", m_canvas->GetTransform());
        GameObject* holder = UiFactory::CreateRect(name + "Holder", panel->GetTransform());
        holder->GetTransform().localPosition = holderAt;
        // The label starts empty, so even a first \"0\" differs from it. It hangs under the holder
        // and therefore moves with each bounce.
        m_label = UiFactory::CreateText(name + "Text", holder->GetTransform(), "", 60, Color::White());
        T* counter = panel->AddComponent<T>();
        counter->m_text = m_label;
        if (withHolder) {
            counter->m_holder = holder;
        }
        // Kept even when the counter gets no holder, so a test can still check that the object did
        // not move. A second call points m_holder and m_label at the newer counter.
        m_holder = holder;
        return counter;
    }
    void Frame() { m_app.Step(m_frameTime); }
    Vector3 HolderAt() const { return m_holder->GetTransform().localPosition; }

    // Steps until the label rests at `target` (or the time runs out); answers each label change
    // with the game time at which it was shown.
    std::vector<std::pair<std::string, double>> Changes(const std::string& target, float maxSeconds = 5)
    {
        std::vector<std::pair<std::string, double>> changes;
        std::string last = m_label->GetText();
        // Reaching the target counts only after at least one change, so a label that already shows
        // it keeps the loop running until the time is up. An empty result means that the label
        // never changed.
        for (float t = 0; t < maxSeconds && !(last == target && !changes.empty()); t += m_frameTime) {
            Frame();
            if (m_label->GetText() != last) {
                last = m_label->GetText();
                changes.emplace_back(last, Clock::GameTime());
            }
        }
        return changes;
    }

    Application m_app;
    float m_frameTime { 1.f / 60 };
    GameObject* m_canvas { nullptr };
    GameObject* m_holder { nullptr };
    RichText* m_label { nullptr };
};

} // namespace

TEST_F(CounterTextTest, ScoreShowsTheStoredScoreAtOnceOnItsFirstFrame)
{
    UserData::SetScore(1234);
    ScoreText* score = MakeCounter<ScoreText>("Score", {});
    EXPECT_EQ(score->GetShownScore(), -1);
    Frame();
    EXPECT_EQ(score->GetShownScore(), 1234);
    EXPECT_EQ(m_label->GetText(), "1234");
}

TEST_F(CounterTextTest, ScoreRollsUpInShrinkingStepsAtMostOneEvery35ms)
{
    struct Case {
        const char* name;
        int from;
        int to;
        float hz;
        std::vector<std::string> first; // the first labels shown after the change
        // 0 leaves the total unchecked, as in the roll to 100, where only the first labels and the
        // last step are compared.
        size_t steps;                    // how many labels the roll shows in all
    };
    const Case cases[] = {
        { "0 to 3", 0, 3, 60, { "1", "2", "3" }, 3 },
        { "0 to 3 at 240 Hz", 0, 3, 240, { "1", "2", "3" }, 3 },
        { "0 to 100", 0, 100, 60, { "20", "36", "48", "58" }, 0 },
        { "1234 to 1237", 1234, 1237, 60, { "1235", "1236", "1237" }, 3 },
    };
    for (const Case& c : cases) {
        // A fresh store, clock and scene for every case.
        TearDown();
        // The framework has already called SetUp() once and calls TearDown() after the body, so
        // tearing down first keeps the calls paired. m_frameTime is not reset here, which is why
        // each case sets it.
        SetUp();
        m_frameTime = 1.f / c.hz;
        UserData::SetScore(c.from);
        ScoreText* score = MakeCounter<ScoreText>("Score", {});
        Frame();
        Frame();
        ASSERT_EQ(m_label->GetText(), std::to_string(c.from)) << c.name;
        UserData::SetScore(c.to);
        const double changedAt = Clock::GameTime();
        const auto changes = Changes(std::to_string(c.to));
        ASSERT_GE(changes.size(), c.first.size()) << c.name;
        for (size_t i = 0; i < c.first.size(); ++i) {
            EXPECT_EQ(changes[i].first, c.first[i]) << c.name << ", step " << i + 1;
        }
        if (c.steps > 0) {
            EXPECT_EQ(changes.size(), c.steps) << c.name;
        }
        EXPECT_EQ(changes.back().first, std::to_string(c.to)) << c.name << ": it rests on the stored score";
        EXPECT_EQ(score->GetShownScore(), c.to) << c.name;
        int previous = c.from;
        // Set a second early so that the first label passes the interval check; only the gaps
        // between labels are really tested.
        double previousAt = changedAt - 1;
        for (const auto& [label, at] : changes) {
            const int shown = std::stoi(label);
            EXPECT_GT(shown, previous) << c.name << ": it only counts up";
            // Labels change on whole frames, so a 35 ms interval needs three frames at 60 Hz (50
            // ms) and nine at 240 Hz (37.5 ms). The small margin absorbs rounding.
            EXPECT_GE(at - previousAt, ScoreText::STEP_INTERVAL - 1e-6) << c.name << " at " << label;
            previous = shown;
            previousAt = at;
        }
        // 100 points roll in steps that shrink to single points.
        if (c.to - c.from == 100) {
            EXPECT_EQ(std::stoi(changes[changes.size() - 1].first) - std::stoi(changes[changes.size() - 2].first), 1) << c.name;
        }
    }
}

TEST_F(CounterTextTest, ALowerScoreIsShownAtOnce)
{
    UserData::SetScore(480);
    ScoreText* score = MakeCounter<ScoreText>("Score", {});
    Frame();
    Frame();
    UserData::SetScore(0); // a new game
    const auto changes = Changes("0");
    ASSERT_EQ(changes.size(), 1u) << "no roll down: the next count step shows it";
    EXPECT_EQ(changes[0].first, "0");
    EXPECT_EQ(score->GetShownScore(), 0);
}

TEST_F(CounterTextTest, ScoreWaitsWhileGameTimeStands)
{
    UserData::SetScore(10);
    ScoreText* score = MakeCounter<ScoreText>("Score", {});
    Frame();
    Clock::SetTimeScale(0);
    UserData::SetScore(13);
    // Half a second of frames would be ample for the three single-point steps from 10 to 13 if
    // game time were running.
    for (int i = 0; i < 30; ++i) {
        Frame();
    }
    EXPECT_LE(score->GetShownScore(), 11) << "no more than the step already due";
    Clock::SetTimeScale(1);
    Changes("13");
    EXPECT_EQ(score->GetShownScore(), 13);
}

TEST_F(CounterTextTest, EachScoreStepBouncesTheHolderAndItComesBackToRest)
{
    UserData::SetScore(0);
    MakeCounter<ScoreText>("Score", { 30, 0, 2 });
    Frame();
    // 20 frames are a third of a second, longer than the 0.2 s bounce that the first shown score
    // starts.
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    EXPECT_EQ(HolderAt().y, 0) << "at rest after the first frame's bounce";
    UserData::SetScore(1);
    float highest = 0;
    // At 5/60 per frame the bounce timer runs from 0 to 1 in 12 frames, so 30 frames leave room
    // for the wait before the step as well.
    for (int i = 0; i < 30; ++i) {
        Frame();
        highest = std::max(highest, HolderAt().y);
        EXPECT_EQ(HolderAt().x, 30) << "frame " << i;
        EXPECT_EQ(HolderAt().z, 2) << "frame " << i;
        EXPECT_GE(HolderAt().y, 0) << "frame " << i;
    }
    // 5 × frame time per frame: the top (timer 0.5) is passed within a frame of it.
    EXPECT_GT(highest, ScoreText::BOUNCE_HEIGHT * 0.95f);
    EXPECT_LE(highest, ScoreText::BOUNCE_HEIGHT);
    EXPECT_EQ(HolderAt().y, 0) << "a bounce lasts 0.2 s and ends at rest";
}

TEST_F(CounterTextTest, CoinsJumpToTheStoredValueAndBounceOnce)
{
    UserData::SetCoins(56);
    CoinText* coins = MakeCounter<CoinText>("Coin", { -40, 7, 3 });
    Frame();
    EXPECT_EQ(coins->GetShownCoins(), 56);
    EXPECT_EQ(m_label->GetText(), "56");
    for (int i = 0; i < 20; ++i) {
        Frame();
    }
    // The holder began at height 7 and depth 3, so both are overwritten and only x survives; the
    // score's holder keeps its z.
    EXPECT_EQ(HolderAt(), (Vector3 { -40, 0, 0 })) << "the bounce rests at the remembered x, height 0";

    UserData::AddCoins(1000);
    const auto changes = Changes("1056");
    // Changes() stops at the target, so a single entry proves that no label between 56 and 1056
    // was shown.
    ASSERT_EQ(changes.size(), 1u) << "no roll: one jump";
    EXPECT_EQ(changes[0].first, "1056");
    float highest = 0;
    // Counts the frames on which the holder climbs. Half of a 12-frame bounce is 6, so a second
    // bounce would push the count past the limit.
    int rising = 0;
    float last = HolderAt().y;
    for (int i = 0; i < 20; ++i) {
        Frame();
        EXPECT_EQ(HolderAt().x, -40);
        highest = std::max(highest, HolderAt().y);
        rising += HolderAt().y > last;
        last = HolderAt().y;
    }
    EXPECT_GT(highest, ScoreText::BOUNCE_HEIGHT * 0.95f) << "it bounces";
    EXPECT_LE(rising, 6) << "once: up, then down";
    EXPECT_EQ(HolderAt().y, 0);

    UserData::SetCoins(0);
    Frame();
    EXPECT_EQ(m_label->GetText(), "0") << "down as well as up";
}

TEST_F(CounterTextTest, CoinsWithoutAHolderStillShowTheValue)
{
    UserData::SetCoins(7);
    CoinText* coins = MakeCounter<CoinText>("Coin", { 5, 5, 5 }, false);
    Frame();
    UserData::SetCoins(9);
    Frame();
    EXPECT_EQ(coins->GetShownCoins(), 9);
    EXPECT_EQ(m_label->GetText(), "9");
    EXPECT_EQ(HolderAt(), (Vector3 { 5, 5, 5 })) << "nothing to bounce";
}
