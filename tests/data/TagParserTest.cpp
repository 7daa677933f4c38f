/*
 * Pins down how TagParser turns raw text into lines, cuts comments off a line and splits a line
 * into tokens. Splitting goes through a parser object that remembers its position in the text,
 * whereas cleaning and tokenising are static calls that look at one line alone. The tables pair an
 * input with the expected result and print the input on failure.
 */
#include <gtest/gtest.h>

#include "data/TagParser.h"

namespace {

// Drains a parser by calling GetLine until it returns false. Each view is copied into a string, so
// the result outlives the parser.
std::vector<std::string> Lines(std::string_view text)
{
    TagParser parser(text);
    std::vector<std::string> out;
    std::string_view line;
    while (parser.GetLine(line)) {
        out.emplace_back(line);
    }
    return out;
}

TEST(TagParserTest, LineSplittingSwallowsBlankLines)
{
    using V = std::vector<std::string>;
    struct Case {
        std::string text;
        V lines;
    };
    // A run of line breaks after a line is swallowed whole, but a break at the very start still
    // yields an empty line. A NUL ends a line as well and takes a following newline with it. After
    // a newline it is not swallowed, hence the empty middle line for a\n\0b. Texts holding a NUL
    // are built with an explicit length, since they would otherwise stop there.
    const Case cases[] = {
        { "a\nb", V { "a", "b" } },
        { "a\r\nb\r\n", V { "a", "b" } },
        { "a\n\n\r\n\rb", V { "a", "b" } },
        { "a\rb\n", V { "a", "b" } },
        { std::string("a\0b", 3), V { "a", "b" } },
        { std::string("a\0\nb", 4), V { "a", "b" } },
        { std::string("a\n\0b", 4), V { "a", "", "b" } },
        { "\na", V { "", "a" } },
        { "  \n", V { "  " } },
        { "", V {} },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(c.text), c.lines) << testing::PrintToString(c.text);
    }
}

TEST(TagParserTest, PutBackReturnsTheLastLineToTheText)
{
    TagParser parser("one\r\ntwo\n");
    std::string_view line;
    ASSERT_TRUE(parser.GetLine(line));
    ASSERT_TRUE(parser.GetLine(line));
    EXPECT_EQ(line, "two");
    parser.PutBack();
    // The line comes back together with its line break, so the next GetLine reads "two" again.
    EXPECT_EQ(parser.RemainingText(), "two\n");
    ASSERT_TRUE(parser.GetLine(line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(parser.HasText());
}

TEST(TagParserTest, CleaningCutsCommentsOutsideDoubleQuotes)
{
    // Only double quotes protect a comment mark; single quotes and brackets do not, so Key 'a # b'
    // is cut to Key 'a. A double quote left open protects the rest of the line.
    const std::pair<std::string, std::string> cases[] = {
        { "Key value // comment", "Key value" },
        { "Key value # comment", "Key value" },
        { "Key \"a # b\" # c", "Key \"a # b\"" },
        { "Key \"a // b\"", "Key \"a // b\"" },
        { "Key 'a # b'", "Key 'a" },
        { "Key [1 # 2]", "Key [1" },
        { "Key (a // b)", "Key (a" },
        { "Key http:/", "Key http:/" },
        { "Key a/b", "Key a/b" },
        { "Key \"open # still quoted", "Key \"open # still quoted" },
        { "Key \"x\" \"y # z\" # cut", "Key \"x\" \"y # z\"" },
        { "#only a comment", "" },
        { "//", "" },
        { " \t Key \x1e", "Key" },
        // Code unit 31 is not white space.
        { "\x1fKey", "\x1fKey" },
    };
    for (const auto& [line, cleaned] : cases) {
        EXPECT_EQ(TagParser::CleanString(line), cleaned) << line;
    }
}

TEST(TagParserTest, TokenisingQuotesAndBrackets)
{
    using V = std::vector<std::string>;
    // Quotes and brackets group text only at the start of a token, so a"b c" splits at its space.
    // Quotes are dropped but brackets are kept, and brackets do not nest: [[1 2] 3] ends its first
    // token at the first closing bracket.
    const std::pair<std::string, V> cases[] = {
        { "Key a b", V { "Key", "a", "b" } },
        { "Key  \t a", V { "Key", "a" } },
        { "Key \"a b\" c", V { "Key", "a b", "c" } },
        { "Key 'a b' c", V { "Key", "a b", "c" } },
        { "Key \"\" c", V { "Key", "", "c" } },
        { "Key \"it's\"", V { "Key", "it's" } },
        { "Key 'say \"hi\"'", V { "Key", "say \"hi\"" } },
        { "Key \"unclosed rest", V { "Key", "unclosed rest" } },
        { "Key \"ab\"cd", V { "Key", "ab", "cd" } },
        { "Key [1 2 3] (4, 5)", V { "Key", "[1 2 3]", "(4, 5)" } },
        { "Key [1 2]x", V { "Key", "[1 2]", "x" } },
        { "Key [[1 2] 3]", V { "Key", "[[1 2]", "3]" } },
        { "Key (1 ]", V { "Key", "(1 ]" } },
        { "Key [1 2", V { "Key", "[1 2" } },
        { "Key a\"b c\"", V { "Key", "a\"b", "c\"" } },
        { "Key a[1 2]", V { "Key", "a[1", "2]" } },
        { "Key \"[1 2 3]\"", V { "Key", "[1 2 3]" } },
        { "Key a # comment \"x\"", V { "Key", "a" } },
    };
    for (const auto& [line, tokens] : cases) {
        std::vector<std::string> got;
        EXPECT_TRUE(TagParser::TokenizeLine(line, got)) << line;
        EXPECT_EQ(got, tokens) << line;
    }
}

TEST(TagParserTest, EmptyLinesHaveNoTokens)
{
    for (std::string_view line : { "", "   ", "# note", "  // note", "\t\r" }) {
        // The stale entry shows that the output is emptied even when the call returns false.
        std::vector<std::string> tokens { "stale" };
        EXPECT_FALSE(TagParser::TokenizeLine(line, tokens)) << line;
        EXPECT_TRUE(tokens.empty());
    }
}

} // namespace
