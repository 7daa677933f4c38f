/*
 * Forwards the click to the named-sound player with fixed arguments.
 */
#include "services/WzSoundManager.h"

#include "services/WzAudioManager.h"

void WzSoundManager::Click()
{
    WzAudioManager::Play("Click", 1, 0, false);
}
