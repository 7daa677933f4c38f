#pragma once
#include <string>
#include <string_view>
#include <vector>

class TagDir;

// The grammar of the tag file text: line splitting, comment cleaning, tokenising and the directory
// parse. TagFile's loaders are the normal way in; the pieces are public for tests and tools.
class TagParser {
public:
    explicit TagParser(std::string_view text) : m_text(text) { }

    // Takes the next line (without its line break) and consumes every CR and LF right after it, so
    // blank lines vanish; a NUL ends a line like a line break. False once the text is used up.
    bool GetLine(std::string_view& line);
    // Puts the line last taken back in front of the remaining text.
    void PutBack() { m_pos = m_lineStart; }
    bool HasText() const { return m_pos < m_text.size(); }
    std::string_view RemainingText() const { return m_text.substr(m_pos); }

    // Cuts a comment ("//" or "#" outside double quotes) and trims white space at both ends.
    static std::string_view CleanString(std::string_view line);
    // Splits a line (cleaned first) into tokens; false, with no tokens, for a line empty after cleaning.
    static bool TokenizeLine(std::string_view line, std::vector<std::string>& tokens);

    // Parses the whole text into root. On failure root keeps what was complete before the error;
    // directories still open at that point are dropped.
    bool Parse(TagDir& root);

private:
    // TokenizeLine for a line already cleaned.
    static void TokenizeCleaned(std::string_view line, std::vector<std::string>& tokens);
    // A directory's header line and its opening brace line.
    bool ParseHeader(TagDir& dir);
    bool ApplyHeader(TagDir& dir, std::vector<std::string>& tokens);
    bool ExpectOpenBrace();
    // The first character of the remaining text that is not white space (line breaks included), or NUL.
    char PeekNonWhiteSpace() const;

    std::string_view m_text;
    size_t m_pos { 0 };
    size_t m_lineStart { 0 };
    std::vector<std::string> m_tokens;
};
