/*
 * Encrypts and decrypts with single DES in CBC mode through OpenSSL. Both public functions go
 * through one routine that checks sizes, obtains the shared cipher, and then runs the init, update
 * and final steps on a fresh context. The cipher comes from a private library context set up on
 * first use and kept from then on. Failures come back as results whose text names the direction.
 */
#include "platform/crypto/DesCbc.h"

#include <memory>

#include <openssl/evp.h>
#include <openssl/provider.h>

#include "platform/crypto/OpenSslSupport.h"

namespace {

// Lives for the whole process: the providers are unloaded only at exit, by the library itself.
struct DesProvider {
    OSSL_LIB_CTX* context { nullptr };
    EVP_CIPHER* cipher { nullptr };
    std::string error;

    // Each step depends on the one before and stops at the first failure, leaving the cipher null
    // and the reason in the error text. A null cipher is how the callers recognise that setup
    // failed.
    DesProvider()
    {
        OpenSsl::ClearErrors();
        context = OSSL_LIB_CTX_new();
        if (!context) {
            error = "cannot create a crypto library context: " + OpenSsl::LastError();
            return;
        }
        if (!OSSL_PROVIDER_load(context, "legacy")) {
            error = "single DES needs the OpenSSL legacy provider, which could not be loaded (is legacy.so installed, "
                    "or OPENSSL_MODULES set to its folder?): "
                + OpenSsl::LastError();
            return;
        }
        // The private context has an explicitly loaded provider, so OpenSSL no longer adds the
        // default one by itself.
        if (!OSSL_PROVIDER_load(context, "default")) {
            error = "cannot load the OpenSSL default provider: " + OpenSsl::LastError();
            return;
        }
        cipher = EVP_CIPHER_fetch(context, "DES-CBC", nullptr);
        if (!cipher) {
            error = "DES-CBC is not available from the OpenSSL legacy provider: " + OpenSsl::LastError();
        }
    }
};

const DesProvider& Provider()
{
    // The static initialiser runs once even when several threads arrive together. A failed setup
    // is kept as well, so it isn't tried again until the process restarts.
    static const DesProvider* provider = new DesProvider();
    return *provider;
}

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

Crypto::Result<Bytes> Run(bool encrypt, ByteView key, ByteView iv, ByteView input)
{
    using R = Crypto::Result<Bytes>;
    const char* what = encrypt ? "DES encrypt: " : "DES decrypt: ";
    if (key.size() != Crypto::DES_KEY_SIZE) {
        return R::Fail(std::string(what) + "key must be 8 bytes, not " + std::to_string(key.size()));
    }
    if (iv.size() != Crypto::DES_BLOCK_SIZE) {
        return R::Fail(std::string(what) + "IV must be 8 bytes, not " + std::to_string(iv.size()));
    }
    // Padding adds at least one byte, so even an empty plain text encrypts to one block, and an
    // empty ciphertext can't be valid. Encryption takes input of any length, including none.
    if (!encrypt && (input.empty() || input.size() % Crypto::DES_BLOCK_SIZE != 0)) {
        return R::Fail(std::string(what) + "ciphertext of " + std::to_string(input.size())
            + " bytes is not a whole number of 8-byte blocks");
    }
    const DesProvider& provider = Provider();
    if (!provider.cipher) {
        return R::Fail(what + provider.error);
    }
    OpenSsl::ClearErrors();
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) {
        return R::Fail(what + OpenSsl::LastError());
    }
    if (EVP_CipherInit_ex2(ctx.get(), provider.cipher, key.data(), iv.data(), encrypt ? 1 : 0, nullptr) != 1
        || EVP_CIPHER_CTX_set_padding(ctx.get(), 1) != 1) {
        return R::Fail(what + OpenSsl::LastError());
    }
    // One spare block leaves room for the padding: 8 bytes of plain text become 16, and 5 become
    // 8.
    Bytes out(input.size() + Crypto::DES_BLOCK_SIZE);
    int written = 0;
    if (!input.empty()
        && EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        return R::Fail(what + OpenSsl::LastError());
    }
    int last = 0;
    // Writes the block held back by the update step, directly after the bytes already written.
    // When decrypting, this is where the padding is checked, so a failure here is reported as such
    // instead of with the library's text.
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + written, &last) != 1) {
        return R::Fail(encrypt ? what + OpenSsl::LastError() : std::string(what) + "bad padding (wrong key or damaged data)");
    }
    OpenSsl::ClearErrors();
    // Cuts the buffer to the bytes really produced, which when decrypting also drops the padding.
    out.resize(static_cast<size_t>(written + last));
    return R::Ok(std::move(out));
}

} // namespace

// The result holds only ciphertext. The caller must keep the IV with it, since decryption needs
// the same one.
Crypto::Result<Bytes> Crypto::DesCbcEncrypt(ByteView key, ByteView iv, ByteView plain) { return Run(true, key, iv, plain); }

Crypto::Result<Bytes> Crypto::DesCbcDecrypt(ByteView key, ByteView iv, ByteView cipher) { return Run(false, key, iv, cipher); }

// Asking for the reason performs the one-time setup if nothing has done so yet.
std::string Crypto::DesUnavailableReason() { return Provider().error; }
