#pragma once
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// Reading the encrypted records' JSON: a field that is missing, of another type or out of range
// keeps the record's default, and unknown fields are ignored, so that an older or newer record
// still loads. Only a text that is not a JSON object is refused.
namespace SaveRecordJson {

using Json = nlohmann::ordered_json;

inline std::optional<Json> ParseObject(std::string_view text)
{
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return std::nullopt;
    }
    return json;
}

inline void ReadInt(const Json& json, const char* name, int32_t& field)
{
    auto it = json.find(name);
    if (it == json.end() || !it->is_number_integer()) {
        return;
    }
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        if (v <= uint64_t(std::numeric_limits<int32_t>::max())) {
            field = static_cast<int32_t>(v);
        }
        return;
    }
    auto v = it->get<int64_t>();
    if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
        field = static_cast<int32_t>(v);
    }
}

inline void ReadBool(const Json& json, const char* name, bool& field)
{
    auto it = json.find(name);
    if (it != json.end() && it->is_boolean()) {
        field = it->get<bool>();
    }
}

} // namespace SaveRecordJson
