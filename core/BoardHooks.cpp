/*
 * Answers the board's questions about sound, modal pages and the pointer. The first two ask an
 * installed hook and otherwise use a default, while the pointer test casts through the current
 * event system.
 */
#include "core/BoardHooks.h"

#include <vector>

#include "platform/runtime/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/EventSystem.h"

bool BoardHooks::SoundIsOn()
{
    if (soundIsOn) {
        return soundIsOn();
    }
    return SettingsStore::I().GetInt("SOUND_ON", 1) == 1;
}

bool BoardHooks::IsPointerOverUI()
{
    EventSystem* events = EventSystem::Current();
    if (!events) {
        return false;
    }
    PointerEventData data;
    data.position = Input::MousePosition();
    // Static so that its storage is reused between calls; it is emptied first so that earlier hits
    // cannot count again.
    static std::vector<RaycastResult> hits;
    hits.clear();
    events->RaycastAll(data, hits);
    return !hits.empty();
}

bool BoardHooks::HaveModalNode() { return haveModalNode && haveModalNode(); }
