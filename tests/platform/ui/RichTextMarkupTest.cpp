/*
 * Feeds markup to RichTextMarkup::Parse and checks the plain text and the spans that come out.
 * Well-formed tags go through ExpectSpans, which compares both outputs field by field; malformed
 * ones are compared by plain text alone. Colour strings are also given to ParseColor directly,
 * where a refused string yields an empty optional.
 */
#include <gtest/gtest.h>

#include "platform/ui/RichTextMarkup.h"

namespace {
struct SpanExpect {
    std::string text;
    // A percentage lands here: 50% gives 0.5, and 1 means no scaling.
    float factor;
    // A size without a percent sign lands here: size=40 gives 40 while the factor stays 1. Text
    // outside such a tag has 0.
    float absolute;
    std::optional<uint32_t> rgba;
    bool bold;
};

void ExpectSpans(std::string_view markup, std::string_view plainExpected, const std::vector<SpanExpect>& expected)
{
    std::string plain;
    std::vector<RichTextSpan> spans;
    RichTextMarkup::Parse(markup, plain, spans);
    EXPECT_EQ(plain, plainExpected) << markup;
    // The loop indexes expected by the number of spans, so a mismatch has to stop here. ASSERT
    // leaves only this helper; the calling test goes on with its next call.
    ASSERT_EQ(spans.size(), expected.size()) << markup;
    for (size_t i = 0; i < spans.size(); ++i) {
        const auto& s = spans[i];
        const auto& e = expected[i];
        EXPECT_EQ(plain.substr(s.begin, s.end - s.begin), e.text) << markup << " span " << i;
        EXPECT_FLOAT_EQ(s.sizeFactor, e.factor) << markup << " span " << i;
        EXPECT_FLOAT_EQ(s.absoluteSize, e.absolute) << markup << " span " << i;
        EXPECT_EQ(s.color.has_value(), e.rgba.has_value()) << markup << " span " << i;
        // Dereferencing needs both values; a colour present on one side only is already reported
        // by the check above.
        if (s.color && e.rgba) {
            EXPECT_EQ(*s.color, Color::FromRgba(*e.rgba)) << markup << " span " << i;
        }
        EXPECT_EQ(s.bold, e.bold) << markup << " span " << i;
    }
}
} // namespace

TEST(RichTextMarkup, TagsThePagesUse)
{
    // The cash texts: an amount with a smaller currency, and a coloured progress figure.
    ExpectSpans("12.50<size=50%>USD</size>", "12.50USD", { { "12.50", 1, 0, {}, false }, { "USD", 0.5f, 0, {}, false } });
    ExpectSpans("(<color=#00FF01FF>3.00</color>/5.00)", "(3.00/5.00)",
        { { "(", 1, 0, {}, false }, { "3.00", 1, 0, 0x00FF01FF, false }, { "/5.00)", 1, 0, {}, false } });
    // Six digits leave out alpha, which becomes FF.
    ExpectSpans("<color=#F70707>red</color>", "red", { { "red", 1, 0, 0xF70707FF, false } });
    // Nested tags combine: c keeps the outer size 40 and adds its colour, and d loses the colour
    // but keeps 40 until the size tag closes.
    ExpectSpans("a<size=40>b<color=#112233>c</color>d</size>e", "abcde",
        { { "a", 1, 0, {}, false }, { "b", 1, 40, {}, false }, { "c", 1, 40, 0x112233FF, false }, { "d", 1, 40, {}, false },
          { "e", 1, 0, {}, false } });
    ExpectSpans("<b>BEST</b>: 9", "BEST: 9", { { "BEST", 1, 0, {}, true }, { ": 9", 1, 0, {}, false } });
}

TEST(RichTextMarkup, MalformedTagsStayText)
{
    struct Case {
        const char* markup;
        const char* plain;
    };
    const Case cases[] = {
        { "1 < 2", "1 < 2" },
        { "<size=abc>x</size>", "<size=abc>x</size>" },
        { "<color=#GG0000>x</color>", "<color=#GG0000>x</color>" },
        { "x</size>", "x</size>" },
        { "<unknown>x", "<unknown>x" },
        { "<size=50%", "<size=50%" },
        // A size that is not a finite number would reach the layout as infinity or NaN.
        { "<size=1e39>x</size>", "<size=1e39>x</size>" },
        { "<size=inf>x</size>", "<size=inf>x</size>" },
        { "<size=nan%>x</size>", "<size=nan%>x</size>" },
        { "<size=1e39%>x</size>", "<size=1e39%>x</size>" },
        { "<<b>x</b>", "<x" },
        { "", "" },
    };
    for (const Case& c : cases) {
        std::string plain;
        std::vector<RichTextSpan> spans;
        RichTextMarkup::Parse(c.markup, plain, spans);
        EXPECT_EQ(plain, c.plain) << c.markup;
    }
}

TEST(RichTextMarkup, ColourForms)
{
    // Hex 80 is 128, hence the alpha of 128 / 255.
    EXPECT_EQ(RichTextMarkup::ParseColor("#FF000080"), (Color { 1, 0, 0, 128 / 255.f }));
    EXPECT_EQ(RichTextMarkup::ParseColor("#0F0"), (Color { 0, 1, 0, 1 }));
    EXPECT_EQ(RichTextMarkup::ParseColor("white"), Color::White());
    EXPECT_FALSE(RichTextMarkup::ParseColor("#12345").has_value());
    EXPECT_FALSE(RichTextMarkup::ParseColor("nocolour").has_value());
}
