#pragma once
#include "framework/LineLinksData.h"
#include "framework/SaveData.h"
#include "framework/Singleton.h"

// The persistent holder of the framework's two encrypted records. At creation it loads them (new
// ones, saved at once, where none could be read); on its first frame it counts this run.
class UserStorage final : public Singleton<UserStorage> {
public:
    // Settings-store key of the run counter.
    static constexpr const char* RUN_APP = "RunApp";

    // The records of the instance (made on first access); none once the application is quitting.
    static SaveData* Data();
    static ::LineLinksData* LineLinksData();

    SaveData& GetData() { return m_data; }
    // Writes the records whose IsDirty is set, then clears both flags.
    void Save();
    // Resets the SaveData record, deletes every key of the settings store (all of the game's
    // settings, not only these records) and saves; the next launch then runs as the first.
    void ResetData();
    int GetRunApp() const { return m_nRunApp; }

    SaveData m_data;
    ::LineLinksData m_lineLinksdata;
    int m_nRunApp { 0 };

protected:
    void Awake() override;
    void Start() override;
};
