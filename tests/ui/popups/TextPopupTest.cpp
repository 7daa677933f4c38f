/*
 * Tests the floating texts that pop up, climb, fade and go back to a fixed pool. The handler hands
 * out a free text, or the first one when none is free, and each text then animates itself frame by
 * frame using its own state timer. The tests step a fixed DT per frame and compare scale, height
 * and alpha with values worked out from the elapsed time. An inactive game object marks a text as
 * free.
 */
#include "platform/runtime/GameObject.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "tests/platform/ui/UiFixture.h"
#include "ui/popups/PopupPageBuilders.h"
#include "ui/popups/WzTextPopup.h"
#include "ui/popups/WzTextPopupHandler.h"

class TextPopupTest : public UiFixture {
protected:
    static constexpr int POOL = 3;
    static constexpr Color GOLD { 1, 0.8f, 0.2f, 1 };

    void SetUp() override
    {
        UiFixture::SetUp();
        GameObject* canvas = UiFactory::CreateCanvas("UI", 0);
        layer = BuildTextPopupLayer(&canvas->GetTransform(), POOL);
        // The handler is fetched after one frame, so the new layer has had a chance to start.
        Frames(1);
        handler = WzTextPopupHandler::I();
        ASSERT_NE(handler, nullptr);
    }

    static bool Active(const WzTextPopup* t) { return t->GetGameObject().IsActiveSelf(); }
    static float Alpha(const WzTextPopup* t) { return t->m_text->GetColor().a; }
    static float Y(const WzTextPopup* t) { return t->GetTransform().GetPosition().y; }
    static float Scale(const WzTextPopup* t) { return t->GetTransform().localScale.x; }

    GameObject* layer { nullptr };
    WzTextPopupHandler* handler { nullptr };
};

TEST_F(TextPopupTest, PoolStartsIdle)
{
    ASSERT_EQ(handler->m_texts.size(), size_t(POOL));
    for (const auto& t : handler->m_texts) {
        EXPECT_FALSE(Active(t.Get()));
        EXPECT_NE(t->m_text.Get(), nullptr) << "the label of the first child";
    }
}

TEST_F(TextPopupTest, RisesFadesPopsAndReturnsToThePool)
{
    WzTextPopup* text = handler->ShowText({ 540, 900, 0 }, "+10", GOLD, 40);
    ASSERT_EQ(text, handler->m_texts[0].Get());
    EXPECT_TRUE(Active(text));
    EXPECT_EQ(text->m_text->GetText(), "+10");
    EXPECT_EQ(Scale(text), 0.f);
    EXPECT_FLOAT_EQ(Y(text), 900);

    // The starting height is stored first, so ys[i] is the height after frame i.
    std::vector<float> ys { Y(text) };
    std::vector<float> alphas;
    WzTextPopup* second = nullptr;
    for (int frame = 1; frame <= 58; ++frame) {
        Frames(1);
        ys.push_back(Y(text));
        alphas.push_back(Alpha(text));
        const float t = frame * DT;
        if (frame == 3) {
            EXPECT_NEAR(Scale(text), 0.5f, 0.01f) << "pops up over a tenth of a second";
        }
        if (frame >= 6) {
            EXPECT_NEAR(Scale(text), 1.f, 1e-4f);
        }
        // Alpha holds for the first half second and then falls to zero over the second half,
        // sitting one DT lower throughout. With 60 frames a second, frame 30 gives 1 - 0.017 =
        // 0.983 and frame 45 gives 0.5 - 0.017 = 0.483.
        const float expected = Mathf::Clamp01((1 - t) * 2) - DT;
        EXPECT_NEAR(Alpha(text), expected, 1e-3f) << "frame " << frame;
        EXPECT_EQ(text->m_text->GetColor().r, GOLD.r) << "the colour is kept";
        if (frame == 30) {
            second = handler->ShowText({ 300, 600, 0 }, "+2", GOLD, 40);
        }
    }
    EXPECT_TRUE(Active(text));
    // Opaque for half a second: a steady climb; then slower and slower as it fades.
    EXPECT_NEAR(ys[10] - ys[9], 40 * DT * (1 - DT) * 2.5f, 0.01f);
    // The step at frame 29 equals the one at frame 10, so the climb is steady while the text is
    // opaque: about 1.64 units a frame for a speed of 40 at 60 frames a second.
    EXPECT_NEAR(ys[29] - ys[28], ys[10] - ys[9], 0.01f);
    // Starting at 32 keeps both compared steps after frame 30, where the fade begins. The small
    // tolerance absorbs float rounding in the heights.
    for (size_t i = 32; i < ys.size(); ++i) {
        EXPECT_LT(ys[i] - ys[i - 1], ys[i - 1] - ys[i - 2] + 1e-4f);
        EXPECT_GT(ys[i], ys[i - 1]);
    }
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, text) << "a busy text is not taken while another is free";

    // This makes 61 frames, just past the one second a text lives. The second text, started at
    // frame 30, is only about halfway through.
    Frames(3);
    EXPECT_FALSE(Active(text)) << "faded out after a second";
    EXPECT_TRUE(Active(second));
    EXPECT_EQ(handler->GetText(), text) << "back in the pool";
}

TEST_F(TextPopupTest, AFullPoolReusesTheFirstText)
{
    std::vector<WzTextPopup*> shown;
    for (int n = 0; n < POOL; ++n) {
        // Appended: gcc 12 at -O3 warns falsely (-Wrestrict) on "+" + std::to_string(n).
        shown.push_back(handler->ShowText({ 100.f + 100 * n, 500, 0 }, std::string("+").append(std::to_string(n)), GOLD, 1));
        // The texts start ten frames apart, so the first is half a second old when the pool is
        // full and still busy when it is taken again.
        Frames(10);
    }
    for (int n = 0; n < POOL; ++n) {
        EXPECT_EQ(shown[size_t(n)], handler->m_texts[size_t(n)].Get());
        EXPECT_TRUE(Active(shown[size_t(n)]));
    }
    WzTextPopup* again = handler->ShowText({ 900, 500, 0 }, "+99", GOLD, 1);
    EXPECT_EQ(again, shown[0]);
    EXPECT_EQ(again->m_stateTimer, 0.f) << "started afresh";
    EXPECT_EQ(again->m_text->GetText(), "+99");
    EXPECT_FLOAT_EQ(again->GetTransform().GetPosition().x, 900);
}

TEST_F(TextPopupTest, DelayHoldsTheTextAndOnShowActivatesItLater)
{
    WzTextPopup* text = handler->m_texts[1].Get();
    text->ShowText("+5", GOLD, 1, 0.5f);
    EXPECT_TRUE(Active(text));
    // At 60 frames a second, 28 frames are 0.47 s, short of the 0.5 s delay; the four that follow
    // bring it to 0.53 s.
    Frames(28);
    EXPECT_EQ(text->m_stateTimer, 0.f) << "still waiting";
    Frames(4);
    EXPECT_GT(text->m_stateTimer, 0.f);

    WzTextPopup* later = handler->m_texts[2].Get();
    later->m_stateTimer = 0;
    // The handler runs the routine because the text's own object stays inactive until the routine
    // switches it on.
    handler->StartRoutine(later->OnShow(0.5f));
    Frames(28);
    EXPECT_FALSE(Active(later));
    Frames(4);
    EXPECT_TRUE(Active(later));
}
