#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

// Desktop comfort: Escape opens the pause page in a game (and closes it again). The arrow keys,
// down and space are read by the board's own input step, which knows when the board is held.
class KeyboardPlay final : public Component {
protected:
    void Update() override;
};

// Keeps the names of the pages that have been shown, in the order they first opened, for the report.
class PageWatcher final : public Component {
public:
    static const std::vector<std::string>& PagesShown() { return s_pages; }

protected:
    void LateUpdate() override;

private:
    static inline std::vector<std::string> s_pages;
};

// Keeps the scene's background loop going while a game or the home menu is up; the game-over
// sequence stops it, and the next scene brings it back.
class MusicKeeper final : public Component {
protected:
    void Update() override;
};
