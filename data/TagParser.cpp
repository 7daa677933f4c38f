#include "data/TagParser.h"

#include <memory>

#include "data/TagDir.h"

namespace {

bool IsWhite(char c) { return TagNode::IsWhiteSpace(static_cast<unsigned char>(c)); }

} // namespace

bool TagParser::GetLine(std::string_view& line)
{
    if (m_pos >= m_text.size()) {
        return false;
    }
    m_lineStart = m_pos;
    size_t end = m_pos;
    while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r' && m_text[end] != '\0') {
        ++end;
    }
    line = m_text.substr(m_pos, end - m_pos);
    m_pos = end;
    if (m_pos < m_text.size() && m_text[m_pos] == '\0') {
        ++m_pos;
    }
    while (m_pos < m_text.size() && (m_text[m_pos] == '\n' || m_text[m_pos] == '\r')) {
        ++m_pos;
    }
    return true;
}

std::string_view TagParser::CleanString(std::string_view line)
{
    bool inQuotes = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (c == '#' || (c == '/' && i + 1 < line.size() && line[i + 1] == '/'))) {
            line = line.substr(0, i);
            break;
        }
    }
    while (!line.empty() && IsWhite(line.front())) {
        line.remove_prefix(1);
    }
    while (!line.empty() && IsWhite(line.back())) {
        line.remove_suffix(1);
    }
    return line;
}

bool TagParser::TokenizeLine(std::string_view line, std::vector<std::string>& tokens)
{
    tokens.clear();
    line = CleanString(line);
    if (line.empty()) {
        return false;
    }
    TokenizeCleaned(line, tokens);
    return !tokens.empty();
}

void TagParser::TokenizeCleaned(std::string_view line, std::vector<std::string>& tokens)
{
    tokens.clear();
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsWhite(line[i])) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        char c = line[i];
        if (c == '"' || c == '\'') {
            // Quoted: the text between the quotes, no escapes; an unclosed quote takes the rest.
            size_t close = line.find(c, i + 1);
            size_t end = close == std::string_view::npos ? line.size() : close;
            tokens.emplace_back(line.substr(i + 1, end - i - 1));
            i = close == std::string_view::npos ? line.size() : close + 1;
        } else if (c == '(' || c == '[') {
            // Bracketed: up to and including the first closing bracket; nesting is not recognised.
            size_t close = line.find(c == '(' ? ')' : ']', i + 1);
            size_t end = close == std::string_view::npos ? line.size() : close + 1;
            tokens.emplace_back(line.substr(i, end - i));
            i = end;
        } else {
            size_t end = i;
            while (end < line.size() && !IsWhite(line[end])) {
                ++end;
            }
            tokens.emplace_back(line.substr(i, end - i));
            i = end;
        }
    }
}

char TagParser::PeekNonWhiteSpace() const
{
    for (size_t i = m_pos; i < m_text.size(); ++i) {
        if (!IsWhite(m_text[i])) {
            return m_text[i];
        }
    }
    return '\0';
}

bool TagParser::ApplyHeader(TagDir& dir, std::vector<std::string>& tokens)
{
    if (tokens.empty() || tokens.size() > 2 || !TagNode::IsValidTagName(tokens[0])) {
        return false;
    }
    dir.m_name = std::move(tokens[0]);
    dir.m_attribute = tokens.size() == 2 ? std::optional<std::string>(std::move(tokens[1])) : std::nullopt;
    return true;
}

bool TagParser::ExpectOpenBrace()
{
    std::string_view line;
    while (GetLine(line)) {
        std::string_view cleaned = CleanString(line);
        if (!cleaned.empty()) {
            // Whatever follows the brace on its line is ignored.
            return cleaned.front() == '{';
        }
    }
    return false;
}

bool TagParser::ParseHeader(TagDir& dir)
{
    std::string_view line;
    if (!GetLine(line) || line.empty() || !TokenizeLine(line, m_tokens)) {
        return false;
    }
    return ApplyHeader(dir, m_tokens) && ExpectOpenBrace();
}

bool TagParser::Parse(TagDir& root)
{
    if (!ParseHeader(root)) {
        return false;
    }
    // The open directories, innermost last. Children are attached to their parent when they close,
    // so a failure drops the ones still open, as a recursive parse unwinding would. The explicit
    // stack keeps hostile nesting depth off the call stack.
    std::vector<std::unique_ptr<TagDir>> open;
    auto current = [&]() -> TagDir& { return open.empty() ? root : *open.back(); };
    auto closeInnermost = [&]() {
        std::unique_ptr<TagDir> done = std::move(open.back());
        open.pop_back();
        current().AppendParsedDir(std::move(done));
    };

    std::string_view line;
    while (GetLine(line)) {
        std::string_view cleaned = CleanString(line);
        if (cleaned.empty()) {
            continue;
        }
        if (cleaned.front() == '}') {
            if (open.empty()) {
                return true; // the root is complete; any text after it is ignored
            }
            closeInnermost();
            continue;
        }
        TokenizeCleaned(cleaned, m_tokens);
        if (TagNode::IsValidTagName(m_tokens[0]) && PeekNonWhiteSpace() == '{') {
            // The line heads a child directory; its header goes through the same checks as any header.
            auto child = std::make_unique<TagDir>();
            child->m_parent = &current();
            if (!ApplyHeader(*child, m_tokens) || !ExpectOpenBrace()) {
                return false;
            }
            open.push_back(std::move(child));
            continue;
        }
        auto tagLine = std::make_unique<TagLine>(std::move(m_tokens[0]));
        tagLine->m_tags.reserve(m_tokens.size() - 1);
        for (size_t i = 1; i < m_tokens.size(); ++i) {
            tagLine->m_tags.push_back(std::move(m_tokens[i]));
        }
        current().AppendParsedLine(std::move(tagLine));
    }
    // The text ran out: every open directory is complete.
    while (!open.empty()) {
        closeInnermost();
    }
    return true;
}
