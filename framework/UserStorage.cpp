/*
 * Loads two records when the singleton wakes, hands out pointers to them and writes back those
 * marked dirty. The static accessors go through Instance(), which creates the holder on first use
 * and returns null after it was destroyed, so callers must check the result.
 */
#include "framework/UserStorage.h"

#include "framework/WzSaver.h"
#include "platform/store/SettingsStore.h"

SaveData* UserStorage::Data()
{
    UserStorage* storage = Instance();
    return storage ? &storage->m_data : nullptr;
}

::LineLinksData* UserStorage::LineLinksData()
{
    UserStorage* storage = Instance();
    return storage ? &storage->m_lineLinksdata : nullptr;
}

// Can run inside Instance(), which holds a non-recursive lock at that moment, so this code works
// on the members and must not call Data() or LineLinksData().
void UserStorage::Awake()
{
    std::optional<SaveData> data = WzSaver::Load<SaveData>(SaveData::TAG);
    std::optional<::LineLinksData> lineLinks = WzSaver::Load<::LineLinksData>(::LineLinksData::TAG);
    SaveData::IsDirty = false;
    ::LineLinksData::IsDirty = false;
    if (data) {
        m_data = *data;
    } else {
        m_data = SaveData {};
        SaveData::IsDirty = true;
    }
    if (lineLinks) {
        m_lineLinksdata = *lineLinks;
    } else {
        m_lineLinksdata = ::LineLinksData {};
        ::LineLinksData::IsDirty = true;
    }
    Save();
}

void UserStorage::Start()
{
    // A missing counter reads as 0, so the first run stores 1, and a stored 5 becomes 6.
    m_nRunApp = SettingsStore::I().GetInt(RUN_APP, 0) + 1;
    SettingsStore::I().SetInt(RUN_APP, m_nRunApp);
}

void UserStorage::Save()
{
    if (SaveData::IsDirty) {
        WzSaver::Save(m_data, SaveData::TAG);
    }
    if (::LineLinksData::IsDirty) {
        WzSaver::Save(m_lineLinksdata, ::LineLinksData::TAG);
    }
    SaveData::IsDirty = false;
    ::LineLinksData::IsDirty = false;
}

void UserStorage::ResetData()
{
    m_data.Reset();
    SettingsStore::I().DeleteAll();
    Save();
}
