/*
 * Turns stored bytes into UTF-8 text. The leading byte-order mark picks a decoder, which rebuilds
 * code points from UTF-16 or UTF-32 units and passes them to one shared UTF-8 writer. Text that is
 * already UTF-8 is copied without conversion and is validated only when malformed input must be
 * rejected.
 */
#include "platform/crypto/TextDecoding.h"

#include <cstdint>

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Picks the shortest form for the code point: U+20AC falls in the three-byte range and becomes E2
// 82 AC. Callers replace or reject surrogates and values above U+10FFFF first, because nothing is
// checked here.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

// Walks the text in two-byte units, joining surrogate pairs. The byte-order mark must already be
// removed.
std::optional<std::string> DecodeUtf16(std::string_view bytes, bool bigEndian, TextDecoding::Invalid invalid)
{
    auto unit = [&](size_t i) -> char32_t {
        auto b0 = static_cast<unsigned char>(bytes[i]);
        auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char32_t((b0 << 8) | b1) : char32_t((b1 << 8) | b0);
    };
    bool reject = invalid == TextDecoding::Invalid::Reject;
    std::string out;
    size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        char32_t u = unit(i);
        // A pair is tried only when the second unit is fully present. If that unit isn't a low
        // surrogate, only the first is treated as malformed and the second is decoded in the next
        // round.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size()) {
            char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half carries 10 bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // Any surrogate that gets here has no partner.
        if (u >= 0xD800 && u <= 0xDFFF) {
            if (reject) {
                return std::nullopt;
            }
            u = REPLACEMENT;
        }
        AppendUtf8(out, u);
    }
    // An odd byte is left at the end, which counts as one malformed unit.
    if (i < bytes.size()) {
        if (reject) {
            return std::nullopt;
        }
        AppendUtf8(out, REPLACEMENT);
    }
    return out;
}

std::optional<std::string> DecodeUtf32(std::string_view bytes, bool bigEndian, TextDecoding::Invalid invalid)
{
    bool reject = invalid == TextDecoding::Invalid::Reject;
    std::string out;
    size_t i = 0;
    for (; i + 3 < bytes.size(); i += 4) {
        uint32_t b[4];
        for (int k = 0; k < 4; ++k) {
            b[k] = static_cast<unsigned char>(bytes[i + k]);
        }
        char32_t cp = bigEndian ? char32_t((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3])
                                : char32_t((b[3] << 24) | (b[2] << 16) | (b[1] << 8) | b[0]);
        // Surrogates are not characters in UTF-32 either, and Unicode ends at U+10FFFF.
        if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            if (reject) {
                return std::nullopt;
            }
            cp = REPLACEMENT;
        }
        AppendUtf8(out, cp);
    }
    // One to three bytes remain, too few for a unit; together they give a single replacement
    // character.
    if (i < bytes.size()) {
        if (reject) {
            return std::nullopt;
        }
        AppendUtf8(out, REPLACEMENT);
    }
    return out;
}

} // namespace

// Checks one sequence at a time: the lead byte sets the length, the following bytes add 6 bits
// each, and the finished value is tested. Empty input is valid.
bool TextDecoding::IsValidUtf8(std::string_view bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        auto c = static_cast<unsigned char>(bytes[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra = 0;
        char32_t cp = 0;
        // The smallest value that needs a sequence of this length; anything lower is an overlong
        // form. C0 80 decodes to 0, which is below 0x80, and is refused.
        char32_t minimum = 0;
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
            minimum = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
            minimum = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
            minimum = 0x10000;
        } else {
            // A continuation byte without a lead, or a byte from F8 up, can't start a sequence.
            return false;
        }
        // The last byte of the sequence must lie inside the text, which keeps the reads below in
        // bounds.
        if (i + extra >= bytes.size()) {
            return false;
        }
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(bytes[i + k]);
            if ((cc & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

std::optional<std::string> TextDecoding::Decode(std::string_view bytes, Invalid invalid)
{
    // UTF-32 LE starts with the UTF-16 LE mark, so it is tested first.
    if (StartsWith(bytes, std::string_view("\xFF\xFE\0\0", 4))) {
        return DecodeUtf32(bytes.substr(4), false, invalid);
    }
    if (StartsWith(bytes, std::string_view("\0\0\xFE\xFF", 4))) {
        return DecodeUtf32(bytes.substr(4), true, invalid);
    }
    if (StartsWith(bytes, "\xFF\xFE")) {
        return DecodeUtf16(bytes.substr(2), false, invalid);
    }
    if (StartsWith(bytes, "\xFE\xFF")) {
        return DecodeUtf16(bytes.substr(2), true, invalid);
    }
    if (StartsWith(bytes, "\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    // Runs after the mark is removed. In Replace mode the check is skipped, so the returned string
    // may hold malformed UTF-8.
    if (invalid == Invalid::Reject && !IsValidUtf8(bytes)) {
        return std::nullopt;
    }
    return std::string(bytes);
}
