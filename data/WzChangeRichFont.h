#pragma once
#include <memory>

#include "platform/runtime/Component.h"

class Font;

// The same action as WzChangeFont for every rich-text component (the UI toolkit's RichText labels
// and rich TextTargets), with the font m_newAsset.
class WzChangeRichFont final : public Component {
public:
    void ChangeFont();

    std::shared_ptr<Font> m_newAsset;
};
