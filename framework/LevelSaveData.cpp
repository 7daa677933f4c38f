/*
 * Converts one level record to compact JSON and back; the ordered JSON type writes the keys in the
 * order they are assigned.
 */
#include "framework/LevelSaveData.h"

#include "framework/SaveRecordJson.h"

std::string LevelSaveData::ToJson() const
{
    SaveRecordJson::Json json;
    json["i"] = i;
    json["f"] = f;
    json["t"] = t;
    json["st"] = st;
    return json.dump();
}

std::optional<LevelSaveData> LevelSaveData::FromJson(std::string_view text)
{
    auto json = SaveRecordJson::ParseObject(text);
    if (!json) {
        return std::nullopt;
    }
    // Starts from the defaults, so {"i":3,"t":3000000000} gives i = 3 but leaves t at -1, the
    // number being beyond int32_t.
    LevelSaveData data;
    SaveRecordJson::ReadInt(*json, "i", data.i);
    SaveRecordJson::ReadBool(*json, "f", data.f);
    SaveRecordJson::ReadInt(*json, "t", data.t);
    SaveRecordJson::ReadInt(*json, "st", data.st);
    return data;
}
