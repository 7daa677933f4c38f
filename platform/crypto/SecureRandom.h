#pragma once
#include <cstddef>

#include "platform/crypto/CryptoResult.h"

namespace Crypto {

// Bytes from the crypto library's secure generator (never the game's seedable one).
Result<Bytes> SecureRandomBytes(size_t count);
// A fresh 8-byte IV for DES-CBC.
Result<Bytes> RandomIv();

} // namespace Crypto
