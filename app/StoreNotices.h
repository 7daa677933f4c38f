#pragma once
#include <string_view>

#include "platform/runtime/Component.h"

// Tells the player what the settings store has to say about their progress (it cannot be saved
// right now; it was restored after damage), one notice popup each, as soon as a notice page exists
// and is free. The store only raises the events; the words are the game's.
class StoreNotices final : public Component {
public:
    static constexpr std::string_view CANNOT_SAVE_TEXT = "PROGRESS CANNOT BE SAVED RIGHT NOW";
    static constexpr std::string_view RESTORED_TEXT = "YOUR PROGRESS WAS RESTORED";

protected:
    void Update() override;
};
