#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class LevelSaveData;

// The framework's own small progress record, stored encrypted under "wz_savedata" + TAG.
class SaveData {
public:
    static constexpr const char* TAG = "SaveData";
    // The record must be saved.
    static inline bool IsDirty { false };

    // Orders two level records by their index, ascending.
    static int LevelCompare(const LevelSaveData& l1, const LevelSaveData& l2);

    void Reset();
    // Compact JSON of the fields in declaration order: {"m_lastLevelPlayed":0}.
    std::string ToJson() const;
    static std::optional<SaveData> FromJson(std::string_view text);

    int32_t m_lastLevelPlayed { 0 };
};
