/*
 * Fills a buffer from OpenSSL's random generator and returns it as a result; the IV helper is the
 * same call with the DES block size.
 */
#include "platform/crypto/SecureRandom.h"

#include <climits>

#include <openssl/rand.h>

#include "platform/crypto/DesCbc.h"
#include "platform/crypto/OpenSslSupport.h"

Crypto::Result<Bytes> Crypto::SecureRandomBytes(size_t count)
{
    using R = Result<Bytes>;
    // The generator takes its count as an int, so the cast below needs this limit.
    if (count > INT_MAX) {
        return R::Fail("secure random: too many bytes asked for");
    }
    Bytes out(count);
    if (count == 0) {
        return R::Ok(std::move(out));
    }
    OpenSsl::ClearErrors();
    if (RAND_bytes(out.data(), static_cast<int>(count)) != 1) {
        return R::Fail("secure random: " + OpenSsl::LastError());
    }
    return R::Ok(std::move(out));
}

Crypto::Result<Bytes> Crypto::RandomIv() { return SecureRandomBytes(DES_BLOCK_SIZE); }
