/*
 * Splits marked-up text into plain text and a list of styled byte ranges over it. Parse scans
 * once, keeping a stack each for sizes and colours and a depth for bold; whenever a tag is about
 * to change one of these, the text gathered so far is closed off as a span with the old style. The
 * spans are in order, not empty, and together cover the plain text without gaps. Anything not
 * understood as a tag stays in the text as typed.
 */
#include "platform/ui/RichTextMarkup.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace {

// An absolute size of 0 means that the factor applies instead.
struct SizeEntry {
    float factor { 1 };
    float absolute { 0 };
};

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Accepts a string only if all of it is a number, so "12px" fails. strtof needs a terminated
// string and a view has no terminator, hence the copy; the limit of 16 leaves the buffer's last
// zero in place.
std::optional<float> ParseNumber(std::string_view s)
{
    if (s.empty() || s.size() > 16) {
        return std::nullopt;
    }
    char buffer[17] {};
    s.copy(buffer, s.size());
    char* end = nullptr;
    const float v = std::strtof(buffer, &end);
    // strtof also reads "inf", "nan" and overflows to infinity; none of them is a size.
    if (end != buffer + s.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

} // namespace

std::optional<Color> RichTextMarkup::ParseColor(std::string_view value)
{
    // One pair of surrounding quotes is removed, so "red" in quotes and bare red mean the same.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        int digits[8] {};
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i < hex.size(); ++i) {
            digits[i] = HexDigit(hex[i]);
            if (digits[i] < 0) {
                return std::nullopt;
            }
        }
        auto channel = [&](int i) {
            // Short forms double each digit: multiplying by 17 turns f into 255 and 8 into 136, so
            // #f80 equals #ff8800.
            return hex.size() <= 4 ? float(digits[i] * 17) / 255.f : float(digits[2 * i] * 16 + digits[2 * i + 1]) / 255.f;
        };
        const bool hasAlpha = hex.size() == 4 || hex.size() == 8;
        return Color { channel(0), channel(1), channel(2), hasAlpha ? channel(3) : 1.f };
    }
    struct Named {
        const char* name;
        uint32_t rgba;
    };
    // Red is in the highest byte and alpha in the lowest, so each entry here is opaque.
    static constexpr Named NAMES[] = {
        { "white", 0xffffffff }, { "black", 0x000000ff }, { "red", 0xff0000ff }, { "green", 0x008000ff },
        { "blue", 0x0000ffff }, { "yellow", 0xffff00ff }, { "orange", 0xffa500ff }, { "grey", 0x808080ff },
        { "gray", 0x808080ff }, { "cyan", 0x00ffffff }, { "magenta", 0xff00ffff },
    };
    for (const Named& n : NAMES) {
        if (EqualsIgnoreCase(value, n.name)) {
            return Color::FromRgba(n.rgba);
        }
    }
    return std::nullopt;
}

void RichTextMarkup::Parse(std::string_view text, std::string& plain, std::vector<RichTextSpan>& spans)
{
    plain.clear();
    spans.clear();
    std::vector<SizeEntry> sizes;
    std::vector<Color> colors;
    int bold = 0;
    int italic = 0;
    std::size_t spanStart = 0;

    // Must be called before a stack or the bold depth changes, because it stamps the current style
    // on the text behind it. Tags in direct succession add no text between them and so produce no
    // empty span.
    auto closeSpan = [&]() {
        if (plain.size() > spanStart) {
            RichTextSpan span;
            span.begin = spanStart;
            span.end = plain.size();
            if (!sizes.empty()) {
                // Only the innermost size counts and factors do not multiply: 50% inside 50% still
                // gives 0.5.
                span.sizeFactor = sizes.back().factor;
                span.absoluteSize = sizes.back().absolute;
            }
            if (!colors.empty()) {
                span.color = colors.back();
            }
            span.bold = bold > 0;
            spans.push_back(span);
        }
        spanStart = plain.size();
    };

    // Answers whether text[open..close] was a tag it understood (and applied).
    auto applyTag = [&](std::string_view tag) -> bool {
        const bool closing = !tag.empty() && tag[0] == '/';
        std::string_view body = closing ? tag.substr(1) : tag;
        std::string_view name = body;
        std::string_view value;
        if (const std::size_t eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = body.substr(eq + 1);
        }
        // A closing tag looks only at its own kind, so overlapping tags such as b and size may
        // close in either order. One with nothing to close is refused and stays visible.
        if (closing) {
            if (!value.empty()) {
                return false;
            }
            if (EqualsIgnoreCase(name, "size") && !sizes.empty()) {
                closeSpan();
                sizes.pop_back();
                return true;
            }
            if (EqualsIgnoreCase(name, "color") && !colors.empty()) {
                closeSpan();
                colors.pop_back();
                return true;
            }
            if (EqualsIgnoreCase(name, "b") && bold > 0) {
                closeSpan();
                --bold;
                return true;
            }
            if (EqualsIgnoreCase(name, "i") && italic > 0) {
                // The depth only decides whether a closing tag is swallowed; no span depends on
                // it, so none is closed.
                --italic;
                return true;
            }
            return false;
        }
        if (EqualsIgnoreCase(name, "size") && !value.empty()) {
            SizeEntry entry;
            // A value of 150% becomes the factor 1.5. Zero is accepted as a percentage but not as
            // an absolute size, where it would read as "not set".
            if (value.back() == '%') {
                const auto percent = ParseNumber(value.substr(0, value.size() - 1));
                if (!percent || *percent < 0) {
                    return false;
                }
                entry.factor = *percent / 100.f;
            } else {
                const auto size = ParseNumber(value);
                if (!size || *size <= 0) {
                    return false;
                }
                entry.absolute = *size;
            }
            // The value has been checked by now, so a refused tag leaves both spans and stacks
            // untouched.
            closeSpan();
            sizes.push_back(entry);
            return true;
        }
        if (EqualsIgnoreCase(name, "color") && !value.empty()) {
            const auto color = ParseColor(value);
            if (!color) {
                return false;
            }
            closeSpan();
            colors.push_back(*color);
            return true;
        }
        if (value.empty() && EqualsIgnoreCase(name, "b")) {
            closeSpan();
            ++bold;
            return true;
        }
        if (value.empty() && EqualsIgnoreCase(name, "i")) {
            ++italic;
            return true;
        }
        return false;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i + 1);
            const std::size_t nextOpen = text.find('<', i + 1);
            // A '<' followed by another '<' before any '>' is ordinary text. In "1 < 2 <b>x</b>"
            // the first one is copied and scanning goes on behind it, giving "1 < 2 x" with a
            // regular span over bytes 0 to 6 and a bold one from 6 to 7.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close)
                && applyTag(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        plain.push_back(text[i]);
        ++i;
    }
    // Tags left open apply up to the end of the text.
    closeSpan();
}
