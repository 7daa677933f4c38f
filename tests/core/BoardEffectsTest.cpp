// The board's motion: the cell animations, the particle bursts, the grid that sizes the cells and
// the combo caption's curve, each stepped frame by frame on a plain runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/AutoGridLayout.h"
#include "core/CombineEffect.h"
#include "core/ComboText.h"
#include "core/EffectParticles.h"
#include "core/Math.h"
#include "core/TileAnim.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

// Steps effects on the plain UI runtime. The fixed seed makes random choices, such as the
// staggered starts of a restored board, the same on every run.
class BoardEffects : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        Random::Seed(5);
    }
    TileAnim* NewAnim(const char* name = "Anim") { return GameObject::Create(name)->AddComponent<TileAnim>(); }
    // Rounds to whole frames and answers the time really stepped. Adding one half before the cast
    // keeps a quotient such as 11.9999 from becoming 11: with a DT of 1/60, 0.2 s gives 12 frames.
    float Seconds(float s)
    {
        const int frames = static_cast<int>(s / DT + 0.5f);
        Frames(frames);
        return static_cast<float>(frames) * DT;
    }
};

} // namespace

TEST_F(BoardEffects, ThePopStartsSmallOvershootsAndSettlesWhileTheBoardWaitsForIt)
{
    TileAnim* anim = NewAnim();
    anim->MergeEffect();
    EXPECT_TRUE(anim->IsInMotion());
    // No frame has been stepped yet, so MergeEffect has to set the starting scale during the call
    // itself.
    EXPECT_NEAR(anim->GetTransform().localScale.x, 0.75f, 0.05f) << "it starts near three quarters of its size";
    float largest = 0;
    // The peak lies between the start and the settled size, so it is sampled on every frame; a
    // look at the end alone would miss it.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        largest = std::max(largest, anim->GetTransform().localScale.x);
    }
    EXPECT_GT(largest, 1.02f) << "it overshoots";
    EXPECT_NEAR(anim->GetTransform().localScale.x, 1, 0.03f) << "and has settled within a third of a second";
    EXPECT_TRUE(anim->IsInMotion()) << "the board waits until the routine has run its second";
    // At 1/60 s a frame these are 42 frames after the first 20, so 62 in all, just past the full
    // second for which the board is held.
    Seconds(0.7f);
    EXPECT_FALSE(anim->IsInMotion());
    EXPECT_EQ(anim->GetTransform().localScale.x, 1);
}

TEST_F(BoardEffects, TheSquashStartsAtOnceOrAfterItsDelayAndLastsASixthOfASecond)
{
    struct Case {
        float delay;
        int quietFrames;
    };
    // A negative delay is expected to act like zero. At 1/60 s a frame, 0.1 s is the 6 quiet
    // frames of the last case.
    for (const Case c : { Case { 0, 0 }, Case { -1, 0 }, Case { 0.1f, 6 } }) {
        TileAnim* anim = NewAnim();
        anim->DropEffect(c.delay);
        int frames = 0;
        // A scale of exactly 1 means the squash has not begun. The limit of 60 frames lets a
        // squash that never starts fail the checks below instead of hanging the test.
        while (anim->GetTransform().localScale.x == 1 && frames < 60) {
            Frames(1);
            ++frames;
        }
        // The loop also counts the frame on which the change shows, hence the extra one: for 0.1 s
        // the middle value is 7, and 6 to 8 pass.
        EXPECT_NEAR(frames, c.quietFrames + 1, 1) << "delay " << c.delay;
        EXPECT_LT(anim->GetTransform().localPosition.y, 0) << "it dips while it squashes";
        EXPECT_FALSE(anim->IsInMotion()) << "a squash never holds the board";
        Seconds(0.2f);
        EXPECT_EQ(anim->GetTransform().localScale.x, 1) << "delay " << c.delay;
        EXPECT_EQ(anim->GetTransform().localPosition.y, 0);
    }
}

TEST_F(BoardEffects, AMagicTilesDropInReleasesTheBoardAfterAQuarterSecondWhileItsSquashPlays)
{
    TileAnim* anim = NewAnim();
    anim->MaginStartEffect();
    EXPECT_TRUE(anim->IsInMotion());
    float held = 0;
    while (anim->IsInMotion() && held < 2) {
        Frames(1);
        held += DT;
    }
    // The hold is measured in whole frames, so two frames of slack absorb the rounding at either
    // end.
    EXPECT_NEAR(held, 0.25f, 2 * DT);
    EXPECT_NEAR(anim->GetTransform().localPosition.y, 0, 1) << "landed";
    Frames(2);
    EXPECT_NE(anim->GetTransform().localScale.x, 1) << "the squash is still playing";
}

TEST_F(BoardEffects, ARestoredBoardAppearsSpinningInAtStaggeredTimes)
{
    std::vector<TileAnim*> cells;
    for (int i = 0; i < 35; ++i) {
        cells.push_back(NewAnim());
        cells.back()->StartEffect();
        EXPECT_EQ(cells.back()->GetTransform().localScale.x, 0) << "hidden at once";
    }
    // Short enough to fall between the first and the last start: the two checks below need some
    // cells already growing and others still hidden.
    Seconds(0.2f);
    const auto started = std::count_if(cells.begin(), cells.end(), [](TileAnim* a) { return a->GetTransform().localScale.x > 0; });
    EXPECT_GT(started, 0);
    EXPECT_LT(started, 35) << "the cells never all start together";
    bool spun = std::any_of(cells.begin(), cells.end(), [](TileAnim* a) { return a->GetTransform().localEulerAngles.z != 0; });
    EXPECT_TRUE(spun);
    // With the 0.2 s already stepped, 1.1 s have gone by, so even the last cell to start must be
    // done. The exact comparisons also require the final scale and angle to be written as 1 and 0,
    // not merely approached.
    Seconds(0.35f + 0.5f + 0.05f);
    for (TileAnim* a : cells) {
        EXPECT_EQ(a->GetTransform().localScale.x, 1);
        EXPECT_EQ(a->GetTransform().localEulerAngles.z, 0);
    }
}

TEST_F(BoardEffects, TheDisappearSpinsOutAndStaysGone)
{
    TileAnim* anim = NewAnim();
    anim->HideEffect();
    EXPECT_TRUE(anim->IsInMotion());
    Seconds(0.25f + 0.34f + 0.05f);
    EXPECT_FALSE(anim->IsInMotion());
    EXPECT_EQ(anim->GetTransform().localScale.x, 0);
    // Unlike the pop, this effect must not restore the scale when it ends. The extra second would
    // reveal a late reset.
    Seconds(1);
    EXPECT_EQ(anim->GetTransform().localScale.x, 0) << "invisible until the scene reloads";
}

TEST_F(BoardEffects, ABurstPlaysWhereItIsToldOnceAndPutsItselfAwayWhenItsParticlesAreDone)
{
    GameObject* holder = UiFactory::CreateCanvas("Canvas", 0);
    GameObject* burst = GameObject::Create("Burst", &holder->GetTransform());
    ParticleSettings settings;
    GameObject::Create("Sparks", &burst->GetTransform())->AddComponent<EffectParticles>(settings);
    auto* effect = burst->AddComponent<CombineEffect>();
    effect->CollectParticles();
    // The burst is switched off after its child sparks are in place, so Play has to turn it on as
    // well as position it.
    burst->SetActive(false);

    effect->Play({ 100, 200, 0 }, nullptr);
    EXPECT_TRUE(effect->IsPlaying());
    EXPECT_TRUE(burst->IsActiveSelf());
    EXPECT_EQ(burst->GetTransform().GetPosition().x, 100);
    effect->Play({ 300, 400, 0 }, nullptr);
    EXPECT_EQ(burst->GetTransform().GetPosition().x, 100) << "a burst already playing does not move";

    // The lambda steps until the burst ends, for at most 1200 frames, and answers whether it did,
    // so a burst that never ends fails here instead of looping forever.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 1200 && effect->IsPlaying(); ++i) {
            Frames(1);
        }
        return !effect->IsPlaying();
    }()) << "the burst ends when its particles do";
    EXPECT_FALSE(burst->IsActiveSelf());
    effect->Play({ 300, 400, 0 }, nullptr);
    EXPECT_EQ(burst->GetTransform().GetPosition().x, 300) << "and plays again where asked";
}

TEST_F(BoardEffects, TheGridFillsItsHolderExactly)
{
    // The flag says which count is fixed; the other follows from the number of children, rounded
    // up. 36 children in 5 columns need 8 rows, and a fixed count of 0 is expected to act as 1.
    struct Case {
        bool isColumn;
        int column;
        int row;
        int children;
        int columns;
        int rows;
    };
    for (const Case c : { Case { true, 5, 0, 35, 5, 7 }, Case { true, 5, 0, 36, 5, 8 }, Case { true, 1, 0, 3, 1, 3 },
             Case { true, 0, 0, 3, 1, 3 }, Case { false, 0, 7, 35, 5, 7 }, Case { false, 1, 1, 4, 4, 1 } }) {
        int columns = 0;
        int rows = 0;
        Vector2 cell;
        GridLayoutGroup::Padding padding { 10, 20, 30, 40 };
        AutoGridLayout::Compute(c.isColumn, c.column, c.row, c.children, { 1000, 1400 }, padding, { 8, 6 }, columns, rows, cell);
        EXPECT_EQ(columns, c.columns) << c.children << " children";
        EXPECT_EQ(rows, c.rows) << c.children << " children";
        // Cells, gaps and padding must add up to the whole width. For 5 columns that is a cell of
        // (1000 - 30 - 32) / 5 = 187.6, and for 7 rows a height of (1400 - 70 - 36) / 7, about
        // 184.9.
        EXPECT_FLOAT_EQ(cell.x * float(columns) + 8.f * float(columns - 1) + 30, 1000) << "the width is filled";
        EXPECT_FLOAT_EQ(cell.y * float(rows) + 6.f * float(rows - 1) + 70, 1400) << "the height is filled";
    }

    // Laid out for real: 35 cells of a 5 x 7 board cover the holder edge to edge.
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
    GameObject* holder = UiFactory::CreateRect("Holder", canvas->GetTransform());
    holder->GetComponent<RectTransform>()->Place({ 0.5f, 0.5f }, { 1000, 1400 });
    auto* grid = holder->AddComponent<AutoGridLayout>();
    grid->SetSpacing({ 10, 10 });
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 35; ++i) {
        cells.push_back(UiFactory::CreateRect("Cell", holder->GetTransform())->GetComponent<RectTransform>());
    }
    Frames(2);
    const Rect area = holder->GetComponent<RectTransform>()->GetWorldBounds();
    const Rect first = cells.front()->GetWorldBounds();
    const Rect last = cells.back()->GetWorldBounds();
    // Four gaps of 10 between 5 columns leave cells 192 wide; six gaps between 7 rows leave them
    // about 191.4 high.
    EXPECT_NEAR(first.width, (1000 - 40) / 5.f, 0.5f);
    EXPECT_NEAR(first.height, (1400 - 60) / 7.f, 0.5f);
    EXPECT_NEAR(first.x, area.x, 0.5f) << "the first cell starts at the holder's left edge";
    EXPECT_NEAR(last.x + last.width, area.x + area.width, 0.5f) << "the last cell ends at its right edge";
    // Taking the lower and upper of the two cells makes the check hold whether rows are laid out
    // upwards or downwards.
    EXPECT_NEAR(std::min(first.y, last.y), area.y, 0.5f);
    EXPECT_NEAR(std::max(first.y + first.height, last.y + last.height), area.y + area.height, 0.5f);
}

TEST_F(BoardEffects, TheComboCaptionPopsHoldsAndGrowsAsItFadesOut)
{
    GameObject* object = GameObject::Create("Combo");
    auto* group = object->AddComponent<CanvasGroup>();
    auto* caption = object->AddComponent<ComboText>(3);
    caption->Show();
    EXPECT_EQ(object->GetTransform().localScale.x, 0);
    EXPECT_EQ(group->GetAlpha(), 0);

    float s = 0;
    float scaleAtHold = 0;
    float scaleLate = 0;
    while (object->IsActiveSelf() && s < 3) {
        Frames(1);
        s += DT;
        // The fade is full until 0.75 s, then eases to nothing at 1.25 s: at 1.0 s the value given
        // to SmoothStep is 0.5. One frame's time is then taken off, and the outer clamp keeps the
        // result from going negative.
        const float expectedAlpha = std::clamp(Math::SmoothStep(std::clamp((1.25f - s) * 2.f, 0.f, 1.f)) - DT, 0.f, 1.f);
        if (object->IsActiveSelf()) {
            EXPECT_NEAR(group->GetAlpha(), expectedAlpha, 1e-3f) << "at " << s << " s";
        }
        // The window of 0.02 s is wider than a frame of 1/60 s, so at least one frame lands in it
        // at that rate.
        if (s > 0.5f && s < 0.52f) {
            scaleAtHold = object->GetTransform().localScale.x;
        }
        if (s > 1.15f && s < 1.17f) {
            scaleLate = object->GetTransform().localScale.x;
        }
    }
    EXPECT_NEAR(scaleAtHold, 1, 0.02f) << "it holds at its size once the pop has settled";
    EXPECT_GT(scaleLate, 1.3f) << "it grows while it fades";
    EXPECT_FALSE(object->IsActiveSelf()) << "and puts itself away";
    // Gone once what is left of the fade drops below a frame's time, a little before 1.25 s.
    EXPECT_GT(s, 1.15f);
    EXPECT_LE(s, 1.25f);
}
