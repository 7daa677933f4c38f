/*
 * Builds compact JSON by walking a value tree recursively and appending each piece to one string.
 * Write starts at AppendValue, which sends keys and string values through AppendQuoted; Quote
 * enters at that second step. Non-ASCII text is decoded from UTF-8 and written back as hex
 * escapes, so the output is pure ASCII. Since signatures cover these bytes, a change to spacing,
 * order or escaping changes what is signed.
 */
#include "cash_sdk/QoJson.h"

#include <cstdint>

namespace QoJson {
namespace {

constexpr char HEX[] = "0123456789abcdef";

void AppendUnit(std::string& out, uint32_t unit)
{
    out += "\\u";
    out += HEX[(unit >> 12) & 0xF];
    out += HEX[(unit >> 8) & 0xF];
    out += HEX[(unit >> 4) & 0xF];
    out += HEX[unit & 0xF];
}

void AppendCodePoint(std::string& out, uint32_t cp)
{
    if (cp > 0xFFFF) {
        // Splits the 20 bits left into two halves of ten: U+1F600 becomes 0xF600, then 0xD83D and
        // 0xDE00.
        cp -= 0x10000;
        AppendUnit(out, 0xD800 + (cp >> 10));
        AppendUnit(out, 0xDC00 + (cp & 0x3FF));
        return;
    }
    AppendUnit(out, cp);
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 when the bytes are not valid UTF-8.
size_t DecodeUtf8(std::string_view text, size_t i, uint32_t& cp)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    uint32_t min = 0;
    // C0, C1 and F5 upwards can never start valid UTF-8, and 80 to BF only continue a sequence, so
    // all of these end in the last branch.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = byte(i + k);
        if ((c & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, such as E0 80 80 giving 0 where the minimum is 0x800, as well as
    // surrogates and values past the Unicode range.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return length;
}

void AppendQuoted(std::string& out, std::string_view text)
{
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            uint32_t cp = 0;
            const size_t length = DecodeUtf8(text, i, cp);
            if (length == 0) {
                AppendUnit(out, 0xFFFD);
                // Skips one byte only, so decoding resumes at the next: E2 82 at the end of the
                // text yields two replacements.
                ++i;
            } else {
                AppendCodePoint(out, cp);
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 32 || c == 127) {
                AppendUnit(out, c);
            } else {
                out += static_cast<char>(c);
            }
        }
        ++i;
    }
    out += '"';
}

void AppendValue(std::string& out, const Json& value)
{
    switch (value.type()) {
    case Json::value_t::object: {
        out += '{';
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first) {
                out += ',';
            }
            first = false;
            AppendQuoted(out, key);
            out += ':';
            AppendValue(out, member);
        }
        out += '}';
        break;
    }
    case Json::value_t::array: {
        out += '[';
        bool first = true;
        for (const Json& element : value) {
            if (!first) {
                out += ',';
            }
            first = false;
            AppendValue(out, element);
        }
        out += ']';
        break;
    }
    case Json::value_t::string: AppendQuoted(out, value.get_ref<const std::string&>()); break;
    case Json::value_t::number_integer: out += std::to_string(value.get<int64_t>()); break;
    case Json::value_t::number_unsigned: out += std::to_string(value.get<uint64_t>()); break;
    case Json::value_t::boolean: out += value.get<bool>() ? "true" : "false"; break;
    // Floats are never part of a signed body; the library's shortest round-trip form serves the logs.
    case Json::value_t::number_float: out += value.dump(); break;
    default: out += "null"; break;
    }
}

} // namespace

std::string Write(const Json& value)
{
    std::string out;
    AppendValue(out, value);
    return out;
}

std::string Quote(std::string_view text)
{
    std::string out;
    AppendQuoted(out, text);
    return out;
}

} // namespace QoJson
