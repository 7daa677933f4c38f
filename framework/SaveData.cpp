/*
 * Holds the progress record's reset, its JSON conversion and the ordering of level records.
 */
#include "framework/SaveData.h"

#include "framework/LevelSaveData.h"
#include "framework/SaveRecordJson.h"

// Compares instead of subtracting, which could overflow for indexes far apart. Indexes 2 and 5
// give -1, 5 and 2 give 1, equal ones 0.
int SaveData::LevelCompare(const LevelSaveData& l1, const LevelSaveData& l2) { return l1.i < l2.i ? -1 : (l1.i > l2.i ? 1 : 0); }

void SaveData::Reset()
{
    m_lastLevelPlayed = 0;
    IsDirty = false;
}

std::string SaveData::ToJson() const
{
    SaveRecordJson::Json json;
    json["m_lastLevelPlayed"] = m_lastLevelPlayed;
    return json.dump();
}

std::optional<SaveData> SaveData::FromJson(std::string_view text)
{
    auto json = SaveRecordJson::ParseObject(text);
    if (!json) {
        return std::nullopt;
    }
    SaveData data;
    SaveRecordJson::ReadInt(*json, "m_lastLevelPlayed", data.m_lastLevelPlayed);
    return data;
}
