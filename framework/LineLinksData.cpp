/*
 * Resets a four-number record and converts it to and from JSON. The dirty flag is static, so all
 * instances share it, and it is never part of the JSON.
 */
#include "framework/LineLinksData.h"

#include "framework/SaveRecordJson.h"

void LineLinksData::Reset()
{
    m_saveLvl = -1;
    m_percentage = 0;
    m_timer = 0;
    m_cancelCount = 0;
    IsDirty = false;
}

std::string LineLinksData::ToJson() const
{
    SaveRecordJson::Json json;
    json["m_saveLvl"] = m_saveLvl;
    json["m_percentage"] = m_percentage;
    json["m_timer"] = m_timer;
    json["m_cancelCount"] = m_cancelCount;
    return json.dump();
}

std::optional<LineLinksData> LineLinksData::FromJson(std::string_view text)
{
    auto json = SaveRecordJson::ParseObject(text);
    if (!json) {
        return std::nullopt;
    }
    // Each read names the same key that ToJson writes; a key renamed on one side only would
    // silently load as its default.
    LineLinksData data;
    SaveRecordJson::ReadInt(*json, "m_saveLvl", data.m_saveLvl);
    SaveRecordJson::ReadInt(*json, "m_percentage", data.m_percentage);
    SaveRecordJson::ReadInt(*json, "m_timer", data.m_timer);
    SaveRecordJson::ReadInt(*json, "m_cancelCount", data.m_cancelCount);
    return data;
}
