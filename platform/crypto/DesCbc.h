#pragma once
#include <cstddef>
#include <string>

#include "platform/crypto/CryptoResult.h"

// Single DES in CBC mode with PKCS#7 padding, the cipher of the encrypted record format. The crypto
// library keeps single DES in its "legacy" provider; it is loaded explicitly, once, into a library
// context of its own, so the rest of the program keeps the library's normal defaults.
namespace Crypto {

constexpr size_t DES_KEY_SIZE = 8;
constexpr size_t DES_BLOCK_SIZE = 8;

// Key and IV must be 8 bytes each. The ciphertext is always 1 to 8 bytes longer than the plain text.
Result<Bytes> DesCbcEncrypt(ByteView key, ByteView iv, ByteView plain);
// Fails on a length that is not a whole number of blocks and on bad padding (the usual sign of a wrong key).
Result<Bytes> DesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher);
// Empty when single DES is usable; otherwise why not (the legacy provider is missing, for instance).
std::string DesUnavailableReason();

} // namespace Crypto
