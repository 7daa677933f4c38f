#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A second small record of the framework, stored encrypted under "wz_savedata" + TAG.
class LineLinksData {
public:
    static constexpr const char* TAG = "LineLinksData";
    static inline bool IsDirty { false };

    void Reset();
    // {"m_saveLvl":-1,"m_percentage":0,"m_timer":0,"m_cancelCount":0} when new.
    std::string ToJson() const;
    static std::optional<LineLinksData> FromJson(std::string_view text);

    int32_t m_saveLvl { -1 };
    int32_t m_percentage { 0 };
    int32_t m_timer { 0 };
    int32_t m_cancelCount { 0 };
};
