#pragma once
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Vector.h"

class RichText;

// One floating text: it pops up over a tenth of a second, stays opaque for half a second, then
// fades out over the next half second while it rises ever more slowly, and finally deactivates
// itself, which returns it to its pool (WzTextPopupHandler).
class WzTextPopup : public Component {
public:
    // The label; when none is set, the rich text of the first child.
    Handle<RichText> m_text;
    Color m_color { Color::White() };
    // Seconds shown.
    float m_stateTimer { 0 };
    // Rise speed: the text climbs speed x 2.5 world units per second while opaque.
    float m_speed { 1 };
    // Seconds before it starts; negative when it starts at once.
    float m_delayTimer { -1 };

    // Activates the text at world position `pos`, scaled to 0 so that it pops up.
    void ShowText(Vector3 pos, std::string_view text, Color c, float speed, float delay);
    // The same where the text already is, at its current scale.
    void ShowText(std::string_view text, Color c, float speed, float delay);
    // Waits `delay` seconds of game time, then activates the object.
    Routine OnShow(float delay);

protected:
    void Awake() override;
    void Update() override;

private:
    void FindText();
    void ApplyColor(float alpha);
};
