#pragma once
#include <string>
#include <string_view>

#include "platform/runtime/Vector.h"

class Button;
class GameObject;
class RichText;
class Transform;
class UiImage;

// The parts the popup builders share. Positions are canvas units of the 1080 x 1920 reference,
// relative to the given anchor of the parent (the pivot sits on the same anchor).
class PopupWidgets {
public:
    enum class ButtonLook { Primary, Accent, Secondary };

    // A page object as the page manager expects it: stretched, with its own canvas, canvas group
    // and radius raycaster. The page component is added by the caller once the children exist.
    static GameObject* CreatePage(std::string name, Transform& uiRoot);
    // The full-screen "DarkPanel" that dims and blocks the pages below; `tappable` makes a tap on
    // it reach the page as a button click.
    static UiImage* CreateDarkPanel(GameObject& page, bool tappable);
    // The style's panel, centred with `offset`.
    static UiImage* CreateCard(std::string name, Transform& parent, Vector2 size, Vector2 offset = { });
    static RichText* CreateLabel(std::string name, Transform& parent, std::string_view text, float fontSize, Color color,
                                 Vector2 anchor, Vector2 size, Vector2 position, bool bold);
    // A rounded button with a darker lip and a bold, white, auto-sized label child "Text".
    static Button* CreateButton(std::string name, Transform& parent, std::string_view caption, ButtonLook look,
                                Vector2 anchor, Vector2 size, Vector2 position);
    // The stand-in game icon: a golden tile with a number; the game's own icon replaces it.
    static UiImage* CreateIcon(std::string name, Transform& parent, Vector2 anchor, float size, Vector2 position);
    static RichText* CreateStars(Transform& parent, Vector2 anchor, Vector2 position, float fontSize);
};
