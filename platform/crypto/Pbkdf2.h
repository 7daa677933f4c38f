#pragma once
#include <cstddef>
#include <string_view>

#include "platform/crypto/CryptoResult.h"

namespace Crypto {

// PBKDF2 with HMAC-SHA1 (RFC 2898) over the bytes of password; iterations and length must be at least 1.
Result<Bytes> Pbkdf2HmacSha1(std::string_view password, ByteView salt, int iterations, size_t length);

} // namespace Crypto
