/*
 * Checks how a label breaks, sizes and measures its text, with no renderer in use. Each test
 * builds one label through MakeLabel, then changes its text, size or alignment and reads the
 * measurements back at once. No frame runs between a change and the next read, so the getters
 * themselves have to answer for the new state.
 */
#include "tests/platform/ui/UiFixture.h"

#include "platform/runtime/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"

class RichTextLayoutTest : public UiFixture {
protected:
    RichText* MakeLabel(Vector2 size, std::string_view text, float fontSize = 40)
    {
        GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
        RichText* label = UiFactory::CreateText("Label", canvas->GetTransform(), text, fontSize, Color::White(), Alignment::UpperLeft);
        label->GetRectTransform().Place({ 0.5f, 0.5f }, size);
        // The fixture's Draw phase runs once here with a null renderer, so the label has been
        // through one frame before a test measures it.
        Frames(1);
        return label;
    }
};

TEST_F(RichTextLayoutTest, WrapsAtSpacesWithinTheWidth)
{
    RichText* label = MakeLabel({ 300, 400 }, "The quick brown fox jumps over the lazy dog");
    EXPECT_GE(label->GetLineCount(), 3);
    EXPECT_LE(label->GetTextExtent().x, 300.5f);

    label->GetRectTransform().SetSizeDelta({ 2000, 400 });
    EXPECT_EQ(label->GetLineCount(), 1);

    label->SetWrap(false);
    label->GetRectTransform().SetSizeDelta({ 100, 400 });
    EXPECT_EQ(label->GetLineCount(), 1) << "no wrapping: the line overflows";
    EXPECT_GT(label->GetTextExtent().x, 100);
}

TEST_F(RichTextLayoutTest, NewlinesAndSizeTags)
{
    RichText* label = MakeLabel({ 1000, 600 }, "one\ntwo\n\nfour");
    EXPECT_EQ(label->GetLineCount(), 4);

    label->SetText("USD");
    const float full = label->GetPreferredSize().x;
    label->SetText("<size=50%>USD</size>");
    const float half = label->GetPreferredSize().x;
    // Half the full width is expected, give or take 8 percent of the full one: a width of 100
    // accepts 42 to 58.
    EXPECT_NEAR(half, full / 2, full * 0.08f);
}

TEST_F(RichTextLayoutTest, AutoSizeShrinksToFitAndStopsAtTheMinimum)
{
    RichText* label = MakeLabel({ 200, 60 }, "1234567890", 80);
    label->SetAutoSize(true, 12);
    const float applied = label->GetAppliedFontSize();
    EXPECT_LT(applied, 80);
    EXPECT_GE(applied, 12);
    EXPECT_LE(label->GetTextExtent().x, 200.5f);
    EXPECT_LE(label->GetTextExtent().y, 60.5f);

    label->SetText("an extremely long caption that can never fit into so small a box, not even at the smallest size "
                   "the label allows, however hard it tries to shrink itself down");
    // Text too big even at the minimum is held at 12 rather than shrunk further.
    EXPECT_FLOAT_EQ(label->GetAppliedFontSize(), 12);
}

TEST_F(RichTextLayoutTest, CaretFollowsTheText)
{
    RichText* label = MakeLabel({ 600, 80 }, "abc");
    const float start = label->GetCaretX(0);
    const float mid = label->GetCaretX(1);
    const float end = label->GetCaretX(3);
    // Caret x is measured from the middle of the rect: a 600 wide label aligned left starts at
    // -600 / 2 = -300.
    EXPECT_NEAR(start, -300, 0.01f);
    EXPECT_GT(mid, start);
    EXPECT_GT(end, mid);

    label->SetAlignment(Alignment::MiddleCenter);
    label->SetText("");
    EXPECT_NEAR(label->GetCaretX(0), 0, 0.01f) << "an empty centred line starts in the middle";
}
