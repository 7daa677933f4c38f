/*
 * Turns text into an encrypted Base64 record and back, and keeps such records in the settings
 * store. SaveText passes the text through Encrypt and LoadText reverses it with TryDecrypt, both
 * with the password from SavePassword. The IV travels in front of the ciphertext and doubles as
 * the salt, so the password alone is enough to read a record. Failures come back as results, and a
 * failed save leaves the stored entry untouched.
 */
#include "framework/WzSaver.h"

#include "framework/DeploymentConfig.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/DesCbc.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/crypto/TextDecoding.h"
#include "platform/runtime/Log.h"
#include "platform/store/SettingsStore.h"

namespace {

Crypto::Result<Bytes> DeriveKey(std::string_view password, ByteView salt)
{
    // Neither the iteration count nor the key size is written into the record, so changing either
    // makes existing saves unreadable.
    return Crypto::Pbkdf2HmacSha1(password, salt, WzSaver::Iterations, Crypto::DES_KEY_SIZE);
}

} // namespace

Crypto::Result<std::string> WzSaver::Encrypt(std::optional<std::string_view> plainText, std::string_view password)
{
    using R = Crypto::Result<std::string>;
    if (!plainText) {
        return R::Fail("PlainText NULL");
    }
    if (password.empty()) {
        return R::Fail("password NULL");
    }
    auto iv = Crypto::RandomIv();
    if (!iv) {
        return R::Fail(iv.Error());
    }
    auto key = DeriveKey(password, iv.Value());
    if (!key) {
        return R::Fail(key.Error());
    }
    auto cipher = Crypto::DesCbcEncrypt(key.Value(), iv.Value(), AsBytes(*plainText));
    if (!cipher) {
        return R::Fail(cipher.Error());
    }
    // The IV is moved only now because the key derivation and the cipher above still read it. Ten
    // bytes of text pad to 16, make a 24-byte record with the IV, and become 32 Base64 characters.
    Bytes record = std::move(iv).Value();
    record.insert(record.end(), cipher.Value().begin(), cipher.Value().end());
    return R::Ok(Crypto::Base64Encode(record));
}

bool WzSaver::TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText)
{
    plainText.clear();
    // Empty input is answered before the fail helper exists, so this case leaves no log line.
    if (cipherText.empty() || password.empty()) {
        return false;
    }
    auto fail = [&](const std::string& reason) {
        Log::Info("WzSaver: cannot decrypt: " + reason);
        plainText.clear();
        return false;
    };
    auto record = Crypto::Base64Decode(cipherText);
    if (!record) {
        return fail(record.Error());
    }
    const Bytes& bytes = record.Value();
    if (bytes.size() < IV_SIZE) {
        return fail("record of " + std::to_string(bytes.size()) + " bytes has no room for its 8-byte IV");
    }
    // This view points into the decoded record, which must stay alive until decryption is done.
    ByteView iv(bytes.data(), IV_SIZE);
    auto key = DeriveKey(password, iv);
    if (!key) {
        return fail(key.Error());
    }
    auto plain = Crypto::DesCbcDecrypt(key.Value(), iv, ByteView(bytes).subspan(IV_SIZE));
    if (!plain) {
        return fail(plain.Error());
    }
    // A wrong key passes the padding check about once in 256 tries; the bytes are then noise, which
    // the encoding check catches, so garbage is never handed out as a record.
    std::optional<std::string> text = TextDecoding::Decode(ToText(plain.Value()), TextDecoding::Invalid::Reject);
    if (!text) {
        return fail("decrypted bytes are not valid text (wrong password or damaged data)");
    }
    plainText = std::move(*text);
    return true;
}

std::string WzSaver::SavePassword() { return DeploymentConfig::SavePassword(); }

std::optional<std::string> WzSaver::LoadText(std::string_view extend)
{
    std::string stored = SettingsStore::I().GetString(KeyFor(extend), "");
    // A missing entry reads as the empty default; a saved one is never empty, since even an empty
    // text yields an IV and a padding block.
    if (stored.empty()) {
        Log::Info("First load game m_data!");
        return std::nullopt;
    }
    std::string text;
    // The caller gets the same answer as for a first launch, but the unreadable entry stays in the
    // store until the next save.
    if (!TryDecrypt(stored, SavePassword(), text)) {
        return std::nullopt;
    }
    return text;
}

bool WzSaver::SaveText(std::string_view json, std::string_view extend)
{
    auto encrypted = Encrypt(json, SavePassword());
    if (!encrypted) {
        Log::Info("WzSaver: cannot save " + KeyFor(extend) + ": " + encrypted.Error());
        return false;
    }
    SettingsStore::I().SetString(KeyFor(extend), encrypted.Value());
    return true;
}
