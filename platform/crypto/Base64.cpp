/*
 * Converts between bytes and Base64 text in groups of 3 bytes and 4 characters. Both directions
 * rest on one alphabet: the encoder indexes it directly, and the decoder uses a reverse table
 * built from it at compile time. The decoder makes a single pass, collecting 6 bits per character
 * in a 24-bit group and writing the bytes out when four places are filled.
 */
#include "platform/crypto/Base64.h"

#include <array>

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// The three markers are negative, so they can't be confused with the digit values 0 to 63.
constexpr int8_t INVALID = -1;
constexpr int8_t SKIP = -2;
constexpr int8_t PAD = -3;

constexpr std::array<int8_t, 256> MakeTable()
{
    std::array<int8_t, 256> table {};
    for (auto& v : table) {
        v = INVALID;
    }
    for (int i = 0; i < 64; ++i) {
        table[static_cast<unsigned char>(ALPHABET[i])] = static_cast<int8_t>(i);
    }
    table[' '] = table['\t'] = table['\r'] = table['\n'] = SKIP;
    table['='] = PAD;
    return table;
}

constexpr std::array<int8_t, 256> TABLE = MakeTable();

} // namespace

std::string Crypto::Base64Encode(ByteView bytes)
{
    std::string out;
    // Rounds up to whole groups: 4 input bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        // Joins three bytes into 24 bits and cuts them into four 6-bit indexes: "Man" is 0x4D616E,
        // giving 19, 22, 5, 46 and so "TWFu".
        uint32_t v = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += ALPHABET[(v >> 6) & 63];
        out += ALPHABET[v & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the missing low bits stay zero. A lone "M" gives the
        // indexes 19 and 16, then two pads: "TQ==".
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (rest == 2) {
            v |= uint32_t(bytes[i + 1]) << 8;
        }
        out += ALPHABET[(v >> 18) & 63];
        out += ALPHABET[(v >> 12) & 63];
        out += rest == 2 ? ALPHABET[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

Crypto::Result<Bytes> Crypto::Base64Decode(std::string_view text)
{
    using R = Result<Bytes>;
    Bytes out;
    out.reserve(text.size() / 4 * 3);
    uint32_t quad = 0;
    int inQuad = 0;
    int padding = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int8_t v = TABLE[static_cast<unsigned char>(text[i])];
        if (v == SKIP) {
            continue;
        }
        if (v == INVALID) {
            return R::Fail("Base64: invalid character at offset " + std::to_string(i));
        }
        if (v == PAD) {
            // Padding may only fill the last one or two places of the final group.
            if (inQuad < 2) {
                return R::Fail("Base64: misplaced padding at offset " + std::to_string(i));
            }
            ++padding;
            // A pad shifts in six zero bits, so the real bytes end up in the same positions as in
            // a full group.
            quad <<= 6;
        } else {
            if (padding > 0) {
                return R::Fail("Base64: data after padding at offset " + std::to_string(i));
            }
            quad = (quad << 6) | static_cast<uint32_t>(v);
        }
        // Pads count as places too. "TQ=" stops at three and fails after the loop, while "TQ=="
        // completes the group and yields one byte.
        if (++inQuad == 4) {
            out.push_back(static_cast<uint8_t>(quad >> 16));
            if (padding < 2) {
                out.push_back(static_cast<uint8_t>(quad >> 8));
            }
            if (padding < 1) {
                out.push_back(static_cast<uint8_t>(quad));
            }
            quad = 0;
            inQuad = 0;
            if (padding > 0) {
                // Only whitespace may follow a padded group.
                for (size_t j = i + 1; j < text.size(); ++j) {
                    if (TABLE[static_cast<unsigned char>(text[j])] != SKIP) {
                        return R::Fail("Base64: data after padding at offset " + std::to_string(j));
                    }
                }
                return R::Ok(std::move(out));
            }
        }
    }
    // Reached with a partial group when the text ends too early; empty or all-whitespace text has
    // none and decodes to no bytes.
    if (inQuad != 0) {
        return R::Fail("Base64: length is not a multiple of 4");
    }
    return R::Ok(std::move(out));
}
