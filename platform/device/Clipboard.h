#pragma once
#include <string>
#include <string_view>

// The system clipboard. The text is kept here as well, so it reads back the same on a machine
// without a display (headless runs, tests), where the system clipboard is not reachable.
class Clipboard {
public:
    static void SetText(std::string_view text);
    static std::string GetText();
    // Forgets the kept text; for tests.
    static void Reset();
};
