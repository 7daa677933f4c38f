#pragma once

// The studio's click, through the named-sound player (the cross-promotion and rating pages use it).
class WzSoundManager {
public:
    // Plays "Click" (capital C; the list holds whichever spelling its callers use).
    static void Click();
};
