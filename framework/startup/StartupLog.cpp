/*
 * Disables the log unless FRANDLE_LOG is exactly "1"; unset or different values switch it off.
 */
#include "framework/startup/StartupLog.h"

#include <cstdlib>
#include <cstring>

#include "platform/runtime/Log.h"

void StartupLog::SwitchOff()
{
    const char* keep = std::getenv("FRANDLE_LOG");
    if (keep && std::strcmp(keep, "1") == 0) {
        return;
    }
    Log::SetEnabled(false);
}
