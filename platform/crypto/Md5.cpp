/*
 * Hashes the text in one library call and spells the 16 digest bytes as hex, logging any failure
 * and returning an empty string.
 */
#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

#include "platform/crypto/OpenSslSupport.h"
#include "platform/runtime/Log.h"

std::string Md5Hex(std::string_view utf8)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(utf8.data(), utf8.size(), digest, &length, EVP_md5(), nullptr) != 1 || length != 16) {
        Log::Error("crypto: MD5 failed: " + OpenSsl::LastError());
        return {};
    }
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out(32, '0');
    for (unsigned int i = 0; i < 16; ++i) {
        // The high half of each byte comes first: 0x3A becomes "3a".
        out[2 * i] = HEX[digest[i] >> 4];
        out[2 * i + 1] = HEX[digest[i] & 0xf];
    }
    return out;
}
