/*
 * Checks the exact text of the JSON writer: plain ASCII with fixed escapes, no spaces, and members
 * in insertion order. Single strings go through QoJson::Quote and whole values through
 * QoJson::Write, while a round trip through the parser shows that escaping loses nothing of valid
 * UTF-8.
 */
#include <gtest/gtest.h>

#include "cash_sdk/QoJson.h"

namespace {

struct EscapeCase {
    const char* name;
    std::string input;
    std::string expected;
};

void PrintTo(const EscapeCase& c, std::ostream* os) { *os << c.name; }

class QoJsonEscape : public ::testing::TestWithParam<EscapeCase> { };

TEST_P(QoJsonEscape, WritesTheFixedEscapes) { EXPECT_EQ(QoJson::Quote(GetParam().input), GetParam().expected); }

// The delete character and everything beyond ASCII become lowercase hex escapes. U+1F600 lies
// above U+FFFF, so it takes the surrogate pair d83d and de00. Invalid UTF-8 does not fail but
// gives one replacement character per bad byte: two for the overlong form, three for the encoded
// surrogate.
INSTANTIATE_TEST_SUITE_P(CashSdk, QoJsonEscape,
    ::testing::Values(
        EscapeCase { "printable", "abc XYZ 09 ~!/<>", R"("abc XYZ 09 ~!/<>")" },
        EscapeCase { "quote_backslash", "a\"b\\c", R"("a\"b\\c")" },
        EscapeCase { "two_char_controls", "\b\f\n\r\t", R"("\b\f\n\r\t")" },
        EscapeCase { "other_controls", std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")" },
        EscapeCase { "delete", "\x7f", R"("\u007f")" },
        EscapeCase { "latin", "caf\xc3\xa9", R"("caf\u00e9")" },
        EscapeCase { "chinese_lowercase_hex", "\xe4\xb8\xad\xef\xbc\x8c", R"("\u4e2d\uff0c")" },
        EscapeCase { "astral_as_surrogates", "\xf0\x9f\x98\x80", R"("\ud83d\ude00")" },
        EscapeCase { "invalid_bytes", "a\xff\xc3", R"("a\ufffd\ufffd")" },
        EscapeCase { "overlong", "\xc0\xaf", R"("\ufffd\ufffd")" },
        EscapeCase { "encoded_surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")" },
        EscapeCase { "empty", "", R"("")" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QoJson, WritesCompactInInsertionOrder)
{
    QoJson::Json body = QoJson::Json::object();
    body["zeta"] = "z";
    body["alpha"] = { { "b", 1 }, { "a", -5 } };
    // The last number is the unsigned 64-bit maximum; passing it through a signed type or a double
    // would change its digits.
    body["list"] = QoJson::Json::array({ true, false, nullptr, "x", 18446744073709551615ull });
    body["empty"] = QoJson::Json::object();
    body["none"] = QoJson::Json::array();
    EXPECT_EQ(QoJson::Write(body), R"({"zeta":"z","alpha":{"b":1,"a":-5},"list":[true,false,null,"x",18446744073709551615],"empty":{},"none":[]})");
}

TEST(QoJson, EscapesKeysLikeValues)
{
    QoJson::Json body = QoJson::Json::object();
    body["k\"\xe4\xb8\xad"] = "v";
    EXPECT_EQ(QoJson::Write(body), R"({"k\"\u4e2d":"v"})");
}

TEST(QoJson, WriterOutputParsesBackToTheSameText)
{
    static constexpr char RAW[] = "mix \x01\x7f \xe4\xb8\xad \xf0\x9f\x98\x80 \"\\\n";
    // Takes the length from the array, less the closing null.
    const std::string text(RAW, sizeof RAW - 1);
    const QoJson::Json back = QoJson::Json::parse(QoJson::Quote(text));
    EXPECT_EQ(back.get<std::string>(), text);
}

} // namespace
