#include "core/BoardHooks.h"

#include "platform/store/SettingsStore.h"

bool BoardHooks::SoundIsOn()
{
    if (soundIsOn) {
        return soundIsOn();
    }
    return SettingsStore::I().GetInt("SOUND_ON", 1) == 1;
}

bool BoardHooks::IsPointerOverUI() { return false; }

bool BoardHooks::HaveModalNode() { return false; }
