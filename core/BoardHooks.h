#pragma once
#include <functional>

// Calls from the game core into subsystems that are wired in by the executable (sound, the page
// manager's modal test). Each defaults to a safe answer, so the board runs in tests and tools without them.
class BoardHooks {
public:
    // Whether the player's sound switch is on; the board's light haptics ask it first. The default
    // reads the switch from the settings store ("SOUND_ON", 1 = on, absent = on).
    static inline std::function<bool()> soundIsOn;
    // Stops the background music at game over; no-op by default.
    static inline std::function<void()> stopMusic;

    // Opens the cash win page after a level clear, and whether it is still open (the level-clear
    // sequence waits for it); no page and false by default.
    static inline std::function<void()> showWinPage;
    static inline std::function<bool()> isWinPageEnabled;

    static bool SoundIsOn();
    static void ShowWinPage()
    {
        if (showWinPage) {
            showWinPage();
        }
    }
    static bool IsWinPageEnabled() { return isWinPageEnabled && isWinPageEnabled(); }
    static void StopMusic()
    {
        if (stopMusic) {
            stopMusic();
        }
    }
    // Whether the page manager holds a modal page open; false by default (no page manager).
    static inline std::function<bool()> haveModalNode;

    // Whether any UI raycaster reports a hit at the pointer.
    static bool IsPointerOverUI();
    static bool HaveModalNode();
};
