#pragma once
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/CryptoResult.h"

// A record WzSaver can store: compact JSON out, and back in (none for a text it cannot use).
template<typename T>
concept SaveRecord = requires(const T& record, std::string_view text) {
    { record.ToJson() } -> std::convertible_to<std::string>;
    { T::FromJson(text) } -> std::same_as<std::optional<T>>;
};

// Small records as encrypted JSON in the settings store, one entry per record under
// "wz_savedata" + extension. The stored value is Base64 (with padding) of an 8-byte random IV followed
// by the DES-CBC/PKCS#7 ciphertext of the record's UTF-8 JSON; the DES key is the first 8 bytes of
// PBKDF2-HMAC-SHA1 over the password with the IV as salt and 5 iterations. The password is the
// deployment setting "save_password" (DeploymentConfig::SavePassword).
class WzSaver {
public:
    static constexpr const char* KEY_PREFIX = "wz_savedata";
    static constexpr int Iterations = 5;
    static constexpr size_t IV_SIZE = 8;

    // "wz_savedata" followed directly by the extension.
    static std::string KeyFor(std::string_view extend) { return KEY_PREFIX + std::string(extend); }

    // None when nothing is stored ("First load game m_data!" is logged), when the entry does not
    // decrypt with the save password, or when its JSON is not an object.
    template<SaveRecord T>
    static std::optional<T> Load(std::string_view extend)
    {
        std::optional<std::string> text = LoadText(extend);
        return text ? T::FromJson(*text) : std::nullopt;
    }

    // Stores the record; false (with a log line) when it could not be encrypted.
    template<SaveRecord T>
    static bool Save(const T& obj, std::string_view extend)
    {
        return SaveText(obj.ToJson(), extend);
    }

    // The stored form of a record without storing it; "" when it cannot be encrypted.
    template<SaveRecord T>
    static std::string GetStringData(const T& obj)
    {
        auto encrypted = Encrypt(obj.ToJson(), SavePassword());
        return encrypted ? encrypted.Value() : std::string();
    }

    // Fails with "PlainText NULL" without a text (an empty text is encrypted normally) and with
    // "password NULL" for an empty password. A new random IV every time.
    static Crypto::Result<std::string> Encrypt(std::optional<std::string_view> plainText, std::string_view password);

    // Never throws and never yields garbage: on any failure (empty input, bad Base64, too short,
    // bad length or padding, a wrong password, text that is not valid in its encoding) the reason
    // is logged, plainText is emptied and the answer is false.
    static bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText);

    static std::string SavePassword();

private:
    static std::optional<std::string> LoadText(std::string_view extend);
    static bool SaveText(std::string_view json, std::string_view extend);
};
