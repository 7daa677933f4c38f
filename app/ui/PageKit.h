#pragma once
#include <string>
#include <string_view>

#include "app/ui/ShapeIcon.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Vector.h"

class Button;
class RichText;
class UiImage;

// The game's look, in one place: palette and the few building blocks every page is made of.
namespace PageKit {

constexpr Color INK = Color::FromRgb(0xFFFFFF);
constexpr Color MUTED = Color::FromRgb(0xB8BEE8);
constexpr Color PANEL = Color::FromRgb(0x252A5A);
constexpr Color PANEL_EDGE = Color::FromRgb(0x434A94);
constexpr Color GREEN = Color::FromRgb(0x22A559);
constexpr Color ORANGE = Color::FromRgb(0xE8860C);
constexpr Color BLUE = Color::FromRgb(0x4655D4);
constexpr Color GREY = Color::FromRgb(0x5A6088);
constexpr Color GOLD = Color::FromRgb(0xFFD54F);
constexpr Color DIM = { 0.03f, 0.03f, 0.09f, 0.72f };

// A page under the page manager: its own canvas, canvas group and touch raycaster, and for modal
// pages the "DarkPanel" that dims and blocks the pages below.
GameObject& MakePageObject(Transform& handler, std::string name, bool modal);

template<typename T>
T* MakePage(Transform& handler, std::string name, bool modal)
{
    return MakePageObject(handler, std::move(name), modal).AddComponent<T>();
}

// A rounded dialog panel with a soft shadow, centred at `position` (canvas units from the centre).
UiImage* Panel(Transform& parent, std::string name, Vector2 size, Vector2 position = {});
RichText* Label(Transform& parent, std::string name, std::string_view text, float size, Color color, Vector2 boxSize, Vector2 position,
    Vector2 anchor = { 0.5f, 0.5f });
// A wide button with a caption and an optional icon on its left.
Button* PillButton(Transform& parent, std::string name, std::string_view caption, Color color, Vector2 size, Vector2 position,
    Vector2 anchor = { 0.5f, 0.5f }, const ShapeIcon::Shape* icon = nullptr);
// A round icon button; its touch area reaches a little beyond its edge.
Button* RoundButton(Transform& parent, std::string name, ShapeIcon::Shape icon, Color color, float diameter, Vector2 position,
    Vector2 anchor = { 0.5f, 0.5f });
// The "off" mark over an icon button (a slash), inactive until the switch is off.
GameObject* OffMark(Button& button, std::string name);

} // namespace PageKit
