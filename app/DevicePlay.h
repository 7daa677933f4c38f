#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.h"

// Desktop comfort: the arrow keys steer the falling block a column at a time, down or space drops
// it, and Escape opens the pause page in a game (and closes it again).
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
