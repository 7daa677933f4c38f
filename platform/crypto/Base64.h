#pragma once
#include <string>
#include <string_view>

#include "platform/crypto/CryptoResult.h"

namespace Crypto {

// Standard alphabet (RFC 4648) with "=" padding, no line breaks.
std::string Base64Encode(ByteView bytes);
// Accepts what Base64Encode writes; spaces, tabs and line breaks anywhere are skipped. Fails on any
// other character outside the alphabet, on a length that is not a multiple of 4, and on padding
// anywhere but at the end.
Result<Bytes> Base64Decode(std::string_view text);

} // namespace Crypto
