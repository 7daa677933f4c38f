#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The SDK's values in the settings store, each under "QO_SDK_" + name, with a registry of every key
// ever written ("QO_SDK_all_keys": "key-typedigit," per key) so the whole set can be listed and sent.
class QoStore {
public:
    static constexpr std::string_view keyPrefix { "QO_SDK_" };
    static constexpr std::string_view ALL_KEYS { "QO_SDK_all_keys" };
    static constexpr int TYPE_INT = 1;
    static constexpr int TYPE_STRING = 2;
    static constexpr int TYPE_FLOAT = 3;

    // Registered keys with their values as text, keyed by the registry entry ("QO_SDK_cash_amount-1"),
    // in the order the keys were first written.
    using Entries = std::vector<std::pair<std::string, std::string>>;

    static int32_t GetInt(std::string_view name, int32_t defaultValue = 0);
    static std::string GetString(std::string_view name, std::string_view defaultValue = {});
    static void SetInt(std::string_view name, int32_t value);
    static void SetString(std::string_view name, std::string_view value);
    static void AddInt(std::string_view name, int32_t value);

    // `key` is the full key, prefix included.
    static void InnerSetInt(std::string_view key, int32_t value);
    static void InnerSetString(std::string_view key, std::string_view value);
    static void InnerSetFloat(std::string_view key, float value);
    static void RecordKey(std::string_view key, int type);

    static void Save();
    static Entries GetAll();

    static std::string FullKey(std::string_view name) { return std::string(keyPrefix).append(name); }
};
