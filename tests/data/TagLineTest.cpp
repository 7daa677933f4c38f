/*
 * Checks how a tag line turns its text arguments into typed values and how it formats values back
 * into text. The getter tests place raw text straight into m_tags, so they cover conversion
 * without the parser, while two tests go through TagFile to join both halves. Getters report
 * success by their return value, and most also overwrite the output on failure with a default, so
 * outputs start from a different value to make that visible. The adder tests compare the exact
 * text stored, because that text is what gets written and parsed again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/TagFile.h"

namespace {

// A line whose only argument is stored exactly as given.
std::unique_ptr<TagLine> With(std::string arg)
{
    auto line = std::make_unique<TagLine>("L");
    // Goes past AddTag so that quotes, blanks and empty text reach the getter unchanged. Callers
    // use the returned pointer within a single expression, which keeps the line alive until the
    // getter is done.
    line->m_tags.push_back(std::move(arg));
    return line;
}

// The value is 64 bits wide so that one type covers the signed and unsigned 32-bit cases as well.
// For failing input it is the 0 that the getter must write.
struct IntCase {
    std::string arg;
    bool ok;
    int64_t value;
};

TEST(TagLineGetterTest, Integers)
{
    // Blanks around the number and one leading sign are accepted; fractions, hex, separators and a
    // blank after the sign are not. 2147483648 is one past the largest value and fails instead of
    // wrapping.
    const IntCase int32Cases[] = {
        { "42", true, 42 }, { "-7", true, -7 }, { "+7", true, 7 }, { "  12 \t", true, 12 }, { "0", true, 0 },
        { "2147483647", true, 2147483647 }, { "-2147483648", true, -2147483648LL }, { "2147483648", false, 0 },
        { "1.5", false, 0 }, { "12a", false, 0 }, { "- 5", false, 0 }, { "0x10", false, 0 }, { "1,000", false, 0 },
        { "", false, 0 }, { "+", false, 0 }, { "99999999999999999999999", false, 0 },
    };
    for (const IntCase& c : int32Cases) {
        // 99 is not an expected result, so an output left untouched would show up.
        int32_t v = 99;
        EXPECT_EQ(With(c.arg)->GetArgInt(0, v), c.ok) << c.arg;
        EXPECT_EQ(v, c.value) << c.arg;
    }
    // A minus sign is not refused as such: "-0" fits the unsigned range and passes, "-1" does not.
    const IntCase dwordCases[] = {
        { "4294967295", true, 4294967295LL }, { "4294967296", false, 0 }, { "-1", false, 0 }, { "-0", true, 0 },
        { " +3 ", true, 3 },
    };
    for (const IntCase& c : dwordCases) {
        uint32_t v = 99;
        EXPECT_EQ(With(c.arg)->GetArgDword(0, v), c.ok) << c.arg;
        EXPECT_EQ(v, static_cast<uint32_t>(c.value)) << c.arg;
    }
    // Tests one step beyond each limit, and also 2^64, which would wrap to 0 in 64 bits and could
    // pass for a valid zero.
    const IntCase int64Cases[] = {
        { "9223372036854775807", true, std::numeric_limits<int64_t>::max() },
        { "-9223372036854775808", true, std::numeric_limits<int64_t>::min() },
        { "9223372036854775808", false, 0 }, { "-9223372036854775809", false, 0 },
        { "18446744073709551616", false, 0 }, { "123456789012", true, 123456789012LL },
    };
    for (const IntCase& c : int64Cases) {
        int64_t v = 99;
        EXPECT_EQ(With(c.arg)->GetArgInt64(0, v), c.ok) << c.arg;
        EXPECT_EQ(v, c.value) << c.arg;
    }
}

TEST(TagLineGetterTest, Floats)
{
    struct Case {
        std::string arg;
        bool ok;
        float value;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Commas are dropped when they follow a digit in the whole part, even in a row, so "1,,2" is
    // 12; a leading comma or one in the fraction fails. A size out of range is no failure: 1e39
    // exceeds the largest float and reads as infinity, and 1e-50 reads as 0.
    const Case cases[] = {
        { "1.5", true, 1.5f }, { "-0.25", true, -0.25f }, { "+3", true, 3 }, { " 2.5 ", true, 2.5f },
        { ".5", true, 0.5f }, { "5.", true, 5 }, { "1e3", true, 1000 }, { "1E-2", true, 0.01f },
        { "2.5e+1", true, 25 }, { "1,234.5", true, 1234.5f }, { "1,,2", true, 12 }, { "Infinity", true, inf },
        { "-infinity", true, -inf }, { "1e39", true, inf }, { "1e-50", true, 0 },
        { ",5", false, 0 }, { "1.2,3", false, 0 }, { "1.5f", false, 0 }, { "1e", false, 0 }, { ".", false, 0 },
        { "abc", false, 0 }, { "1 2", false, 0 }, { "", false, 0 }, { "0x1p3", false, 0 },
    };
    for (const Case& c : cases) {
        float v = 99;
        EXPECT_EQ(With(c.arg)->GetArgFloat(0, v), c.ok) << c.arg;
        EXPECT_EQ(v, c.value) << c.arg;
    }
    // Tested apart from the table because NaN never compares equal, not even to itself.
    float nan = 0;
    EXPECT_TRUE(With("NaN")->GetArgFloat(0, nan));
    EXPECT_TRUE(std::isnan(nan));
}

TEST(TagLineGetterTest, Booleans)
{
    struct Case {
        std::string arg;
        bool ok;
        bool value;
    };
    // A capital Y or N, or a leading 1 or 0, decides by itself, so "Yellow" and "10" are true and
    // "Nope" is false. A lone lowercase "y" or "n" is not accepted, though "yes" is.
    const Case cases[] = {
        { "TRUE", true, true }, { "true", true, true }, { "yes", true, true }, { "1", true, true },
        { "Yellow", true, true }, { "10", true, true }, { "Y", true, true }, { "FALSE", true, false },
        { "No", true, false }, { "0", true, false }, { "N", true, false }, { "Nope", true, false },
        { "y", false, false }, { "n", false, false }, { "maybe", false, false }, { "", false, false },
    };
    for (const Case& c : cases) {
        // Starts from the opposite of the expected value, which proves that the getter writes its
        // output even when it fails.
        bool v = !c.value;
        EXPECT_EQ(With(c.arg)->GetArgBool(0, v), c.ok) << c.arg;
        EXPECT_EQ(v, c.value) << c.arg;
    }
}

TEST(TagLineGetterTest, StringsAndIndexes)
{
    TagLine line("L");
    // One outer pair of quotes is removed and inner ones stay. A lone quote cannot be both ends of
    // a pair, so it is kept.
    line.m_tags = { "plain", "\"quoted\"", "\"", "", "\"a\"b\"" };
    std::string s = "stale";
    EXPECT_TRUE(line.GetArgString(0, s));
    EXPECT_EQ(s, "plain");
    EXPECT_TRUE(line.GetArgString(1, s));
    EXPECT_EQ(s, "quoted");
    EXPECT_TRUE(line.GetArgString(2, s));
    EXPECT_EQ(s, "\"");
    EXPECT_TRUE(line.GetArgString(3, s));
    EXPECT_EQ(s, "");
    EXPECT_TRUE(line.GetArgString(4, s));
    EXPECT_EQ(s, "a\"b");
    s = "stale";
    // A missing argument clears the output and returns false, which tells it apart from the empty
    // argument at index 3, where the result is true.
    EXPECT_FALSE(line.GetArgString(5, s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(line.GetArgString(-1, s));

    // GetOrgArg returns the stored text with its quotes, and an empty text for an index that does
    // not exist.
    EXPECT_EQ(line.GetOrgArg(1), "\"quoted\"");
    EXPECT_EQ(line.GetOrgArg(9), "");
    int32_t i = 5;
    EXPECT_FALSE(line.GetArgInt(-1, i));
    EXPECT_EQ(i, 0);
    EXPECT_FALSE(line.GetArgInt(3, i));

    // GetArgInt2 and GetArgWord return false here even for well-formed text and, unlike the other
    // getters, leave the output as it was.
    std::array<int32_t, 2> pair { 7, 8 };
    EXPECT_FALSE(With("[1 2]")->GetArgInt2(0, pair));
    EXPECT_EQ(pair, (std::array<int32_t, 2> { 7, 8 }));
    uint16_t word = 3;
    EXPECT_FALSE(With("1")->GetArgWord(0, word));
    EXPECT_EQ(word, 3);
}

TEST(TagLineGetterTest, BracketedVectors)
{
    struct Case {
        std::string arg;
        bool ok;
        Vector3 value;
    };
    // Commas and blanks both separate components, and the two bracket styles may be mixed.
    // Components follow other rules than single floats: "+1" makes the vector fail although "+3"
    // alone is a valid float, while "1.5f" reads as 0 although it fails alone.
    const Case cases[] = {
        { "[1 2 3]", true, { 1, 2, 3 } }, { "(1 2 3)", true, { 1, 2, 3 } }, { "[1, 2, 3]", true, { 1, 2, 3 } },
        { "(1,2,3]", true, { 1, 2, 3 } }, { "[ -1.5 2e1 .5 ]", true, { -1.5f, 20, 0.5f } },
        { "[1 2 3,]", true, { 1, 2, 3 } },
        // A run that is no number reads as 0 without failing.
        { "[1.5f 2 3]", true, { 0, 2, 3 } }, { "[- 2 3]", true, { 0, 2, 3 } },
        // Written but failed: more components follow.
        { "[1 2 3 4]", false, { 1, 2, 3 } },
        // Failed with the default: missing component, no brackets, an empty component.
        { "[1 2]", false, { 0, 0, 0 } }, { "1 2 3", false, { 0, 0, 0 } }, { "[1 2 3", false, { 0, 0, 0 } },
        { "[1 x 3]", false, { 0, 0, 0 } }, { "[+1 2 3]", false, { 0, 0, 0 } }, { "", false, { 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        // The nines separate three outcomes: untouched, reset to zero, and written although the
        // call returns false.
        Vector3 v { 9, 9, 9 };
        EXPECT_EQ(With(c.arg)->GetArgVector3(0, v), c.ok) << c.arg;
        EXPECT_EQ(v, c.value) << c.arg;
    }
    Vector2 v2 { 9, 9 };
    EXPECT_TRUE(With("[3 4]")->GetArgVector2(0, v2));
    EXPECT_EQ(v2, (Vector2 { 3, 4 }));
    EXPECT_FALSE(With("[3]")->GetArgVector2(0, v2));
    // The failed call replaces the 3 and 4 of the earlier success, so old values do not linger.
    EXPECT_EQ(v2, (Vector2 { 0, 0 }));
}

TEST(TagLineGetterTest, QuotedBracketsReadAsVectorsAfterParsing)
{
    TagFile file;
    // Here the parser handles the quotes, and the vector getter must still find a bracket as the
    // first character.
    ASSERT_EQ(file.LoadFromData("Root\n{\nPos \"[1 2 3]\"\n}"), 0);
    Vector3 v;
    EXPECT_TRUE(file.GetTag("Pos")->GetArgVector3(0, v));
    EXPECT_EQ(v, (Vector3 { 1, 2, 3 }));
}

TEST(TagLineGetterTest, Quaternions)
{
    TagQuaternion q;
    EXPECT_TRUE(With("[0 0 0.5 1]")->GetArgQuaternion(0, q));
    EXPECT_EQ(q, (TagQuaternion { 0, 0, 0.5f, 1 }));
    // The last argument asks for unit length: the length of (0, 3, 0, 4) is 5, which gives 0.6 and
    // 0.8.
    EXPECT_TRUE(With("[0 3 0 4]")->GetArgQuaternion(0, q, true));
    EXPECT_FLOAT_EQ(q.y, 0.6f);
    EXPECT_FLOAT_EQ(q.w, 0.8f);
    EXPECT_FALSE(With("[1 2 3]")->GetArgQuaternion(0, q));
    EXPECT_EQ(q, TagQuaternion {});
    // A zero quaternion stays zero instead of turning into NaNs.
    EXPECT_TRUE(With("[0 0 0 0]")->GetArgQuaternion(0, q, true));
    EXPECT_EQ(q, (TagQuaternion { 0, 0, 0, 0 }));
}

TEST(TagLineGetterTest, ColoursScaleFrom255UnlessForced)
{
    struct Case {
        std::string arg;
        bool force;
        bool ok;
        Color value;
    };
    // Close to 1 / 255, the factor that maps byte-style colours to the range 0 to 1.
    const float k = 0.003921569f;
    // One component above 1 is enough to scale all four, so in "[2 0.5 0 1]" the alpha of 1
    // becomes k. With force set the numbers stay as written. Failing input gives opaque white.
    const Case cases[] = {
        { "[255 128 0 255]", false, true, { 255 * k, 128 * k, 0, 255 * k } },
        { "[1 0.5 0 1]", false, true, { 1, 0.5f, 0, 1 } },
        { "[2 0.5 0 1]", false, true, { 2 * k, 0.5f * k, 0, k } },
        { "[2 0.5 0 1]", true, true, { 2, 0.5f, 0, 1 } },
        { "[1 1 1]", false, false, { 1, 1, 1, 1 } },
        { "red", false, false, { 1, 1, 1, 1 } },
    };
    for (const Case& c : cases) {
        // Starts from zeros, so the white default can be seen to have been written.
        Color color { 0, 0, 0, 0 };
        EXPECT_EQ(With(c.arg)->GetArgColor(0, color, c.force), c.ok) << c.arg;
        EXPECT_FLOAT_EQ(color.r, c.value.r) << c.arg;
        EXPECT_FLOAT_EQ(color.g, c.value.g) << c.arg;
        EXPECT_FLOAT_EQ(color.b, c.value.b) << c.arg;
        EXPECT_FLOAT_EQ(color.a, c.value.a) << c.arg;
    }
    Color raw;
    // Despite its name this getter scales as well: 255 comes back as 1.
    EXPECT_TRUE(With("[255 0 0 255]")->GetArgRawFloatColor(0, raw));
    EXPECT_FLOAT_EQ(raw.r, 1.f);
}

TEST(TagLineAdderTest, NumberForms)
{
    // Numbers carry at most seven significant digits and switch to an exponent when they need more
    // whole digits or fall below 0.0001. 9999999 therefore stays plain, while 12345678 is rounded
    // to 1.234568E+07. Negative zero loses its sign.
    const std::pair<float, std::string> floats[] = {
        { 0, "0" }, { -0.f, "0" }, { 1, "1" }, { 1.5f, "1.5" }, { -2.25f, "-2.25" }, { 0.1f, "0.1" },
        { 100, "100" }, { 1234567, "1234567" }, { 9999999, "9999999" }, { 12345678, "1.234568E+07" },
        { 1e7f, "1E+07" }, { 123456.7f, "123456.7" }, { 1.2345678f, "1.234568" }, { 0.0001f, "0.0001" },
        { 0.00001f, "1E-05" }, { 0.000012345f, "1.2345E-05" }, { 3.4028235e38f, "3.402823E+38" },
        { std::numeric_limits<float>::infinity(), "Infinity" }, { -std::numeric_limits<float>::infinity(), "-Infinity" },
        { std::numeric_limits<float>::quiet_NaN(), "NaN" },
    };
    for (const auto& [value, text] : floats) {
        TagLine line("L");
        line.AddTagFloat(value);
        EXPECT_EQ(line.m_tags[0], text);
    }
    TagLine line("L");
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would have
    // a wider type.
    line.AddTagInt(-2147483647 - 1);
    line.AddTagDword(4294967295u);
    line.AddTagBool(true);
    line.AddTagBool(false);
    EXPECT_EQ(line.m_tags, (std::vector<std::string> { "-2147483648", "4294967295", "1", "0" }));
}

TEST(TagLineAdderTest, CompositeForms)
{
    TagLine line("L");
    line.AddTag("plain");
    // The flag adds the quotes; without it, text with a blank would be split when parsed again.
    line.AddTag("two words", true);
    line.AddTagVector2({ 1.5f, -2 });
    line.AddTagVector3({ 1, 2, 0.00001f });
    const int32_t ints[] = { 4, 5, 6 };
    // Takes the first two numbers and ignores the third. Too few numbers, as in the last of these
    // calls, return false and add nothing, which the full comparison below confirms.
    EXPECT_TRUE(line.AddTagInt2(ints));
    EXPECT_TRUE(line.AddTagInt3(ints));
    EXPECT_FALSE(line.AddTagInt3(std::span<const int32_t>(ints, 2)));
    line.AddTagQuaternion({ 0, 0, 0, 1 });
    line.AddTagColor({ 1, 0.5f, 0, 1 });
    EXPECT_EQ(line.m_tags,
        (std::vector<std::string> {
            "plain", "\"two words\"", "[1.5 -2]", "[1 2 1E-05]", "[4 5]", "[4 5 6]", "[0 0 0 1]", "[1 0.5 0 1]" }));
    EXPECT_EQ(line.ToString(), "L plain \"two words\" [1.5 -2] [1 2 1E-05] [4 5] [4 5 6] [0 0 0 1] [1 0.5 0 1]");
    std::string out = "stale";
    // The output is replaced, not appended to, and a line without arguments ends right after its
    // name.
    TagLine("Bare").ToString(out);
    EXPECT_EQ(out, "Bare");
}

TEST(TagLineAdderTest, FormattedLinesReadBackThroughTheParser)
{
    TagLine line("Item");
    line.AddTag("spaced text", true);
    line.AddTag("unquoted text");
    line.AddTagFloat(0.00001f);
    line.AddTagVector3({ 1, 2, 3 });
    line.AddTagColor({ 255, 0, 0, 255 });

    TagFile file;
    // ToString does not end the line, so the break before the closing brace has to be added here.
    ASSERT_EQ(file.LoadFromData("Root\n{\n" + line.ToString() + "\n}"), 0);
    TagLine* back = file.GetTag("Item");
    ASSERT_NE(back, nullptr);
    std::string s;
    EXPECT_TRUE(back->GetArgString(0, s));
    EXPECT_EQ(s, "spaced text");
    // Without quotes the words come back as separate arguments.
    EXPECT_EQ(back->GetOrgArg(1), "unquoted");
    EXPECT_EQ(back->GetOrgArg(2), "text");
    float f = 0;
    EXPECT_TRUE(back->GetArgFloat(3, f));
    EXPECT_EQ(f, 0.00001f);
    Vector3 v;
    EXPECT_TRUE(back->GetArgVector3(4, v));
    EXPECT_EQ(v, (Vector3 { 1, 2, 3 }));
    Color c;
    EXPECT_TRUE(back->GetArgColor(5, c));
    // The adder wrote 255 unscaled and the getter scales it, so a colour above 1 does not come
    // back as the same numbers.
    EXPECT_FLOAT_EQ(c.r, 1.f);
}

TEST(TagLineAdderTest, FloatsRoundTripToSevenDigits)
{
    // Includes 1e-38, which lies below the smallest normal float, to cover the reduced precision
    // there.
    const float values[] = { 3.14159265f, -1e-20f, 6.02214e23f, 0.3333333f, 1e-38f, 65504.f };
    for (float value : values) {
        TagLine line("L");
        line.AddTagFloat(value);
        float back = 0;
        ASSERT_TRUE(line.GetArgFloat(0, back)) << line.m_tags[0];
        // Seven digits can be off by about 5e-7 of the value, as near 1.0, so the allowed error is
        // relative and leaves room for float rounding.
        EXPECT_NEAR(back, value, std::fabs(value) * 1e-6f) << line.m_tags[0];
    }
}

} // namespace
