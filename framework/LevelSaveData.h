#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// One level's saved state; SaveData::LevelCompare orders them by i.
class LevelSaveData {
public:
    // {"i":-1,"f":false,"t":-1,"st":0} when new.
    std::string ToJson() const;
    static std::optional<LevelSaveData> FromJson(std::string_view text);

    int32_t i { -1 };
    bool f { false };
    int32_t t { -1 };
    int32_t st { 0 };
};
