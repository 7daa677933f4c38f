#pragma once
#include <memory>

#include "platform/runtime/Component.h"

class Font;

// An action for the UI template: gives every basic text component in the loaded scenes (inactive
// objects included) the font m_newFont. No game code calls it.
class WzChangeFont final : public Component {
public:
    void ChangeFont();

    std::shared_ptr<Font> m_newFont;
};
