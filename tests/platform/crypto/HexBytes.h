/*
 * Turns hex text into bytes and back, so that the crypto tests can state keys and results as
 * readable text.
 */
#pragma once
#include <string>
#include <string_view>

#include "platform/crypto/CryptoResult.h"

inline Bytes FromHex(std::string_view hex)
{
    Bytes out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return out;
}

inline std::string ToHex(ByteView bytes)
{
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : bytes) {
        /* High half first: 0x4b gives 4, then b. */
        out += HEX[b >> 4];
        out += HEX[b & 15];
    }
    return out;
}
