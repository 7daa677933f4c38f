#pragma once

// Start-up switches the diagnostic log off so that no diagnostic text reaches a player. A developer
// who wants it keeps it with FRANDLE_LOG=1 in the environment.
namespace StartupLog {
void SwitchOff();
}
