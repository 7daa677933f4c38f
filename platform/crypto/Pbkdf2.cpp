/*
 * Derives a key of the requested length from a password and salt with OpenSSL's PBKDF2, after
 * checking the arguments, and returns either the bytes or the reason for failure.
 */
#include "platform/crypto/Pbkdf2.h"

#include <climits>

#include <openssl/evp.h>

#include "platform/crypto/OpenSslSupport.h"

Crypto::Result<Bytes> Crypto::Pbkdf2HmacSha1(std::string_view password, ByteView salt, int iterations, size_t length)
{
    using R = Result<Bytes>;
    if (iterations < 1) {
        return R::Fail("PBKDF2: iterations must be at least 1");
    }
    // The library takes these lengths as int, so larger values must be stopped before the casts
    // below.
    if (length < 1 || length > INT_MAX || password.size() > INT_MAX || salt.size() > INT_MAX) {
        return R::Fail("PBKDF2: lengths out of range");
    }
    // Without this, an error left by an earlier call could be reported as the cause of a failure
    // here.
    OpenSsl::ClearErrors();
    Bytes out(length);
    // A null pointer with length 0 is what the library expects for an empty salt or password.
    const char* pass = password.empty() ? "" : password.data();
    const unsigned char* saltData = salt.empty() ? reinterpret_cast<const unsigned char*>("") : salt.data();
    if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()), iterations,
            EVP_sha1(), static_cast<int>(length), out.data())
        != 1) {
        return R::Fail("PBKDF2: " + OpenSsl::LastError());
    }
    return R::Ok(std::move(out));
}
