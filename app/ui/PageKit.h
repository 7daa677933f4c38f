/*
 * Forwards page-building calls to UiStyle: the colours are aliases of its constants, and the
 * functions pass their arguments straight on, moving the name. What is added here is the default
 * position and anchor (the parent's centre), the choice of weight in Label, and MakePage, which
 * puts a page component on a new page object.
 */
#pragma once
#include <string>
#include <string_view>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Vector.h"
#include "ui/ShapeIcon.h"
#include "ui/UiStyle.h"

// The game pages' names for the one style (ui/UiStyle.h), kept so page builders written against
// them still compile; new code uses UiStyle directly.
namespace PageKit {

// These follow UiStyle's roles, not fixed hues: a new PRIMARY there changes GREEN on every page
// that uses it.
constexpr Color INK = UiStyle::INK;
constexpr Color MUTED = UiStyle::INK_SOFT;
constexpr Color PANEL = UiStyle::PANEL;
constexpr Color PANEL_EDGE = UiStyle::PANEL_EDGE;
constexpr Color GREEN = UiStyle::PRIMARY;
constexpr Color ORANGE = UiStyle::ACCENT;
constexpr Color BLUE = UiStyle::SECONDARY;
constexpr Color GREY = UiStyle::NEUTRAL;
constexpr Color GOLD = UiStyle::GOLD;
constexpr Color DIM = UiStyle::DIM;

inline GameObject& MakePageObject(Transform& handler, std::string name, bool modal)
{
    return UiStyle::MakePageObject(handler, std::move(name), modal);
}

// Returns the component, not its object. T is added last, so the page object is already built by
// the time T is attached to it.
template<typename T>
T* MakePage(Transform& handler, std::string name, bool modal)
{
    return MakePageObject(handler, std::move(name), modal).AddComponent<T>();
}

inline UiImage* Panel(Transform& parent, std::string name, Vector2 size, Vector2 position = {})
{
    return UiStyle::Panel(parent, std::move(name), size, position);
}
// Headings and larger are set bold, as the style's titles are.
inline RichText* Label(Transform& parent, std::string name, std::string_view text, float size, Color color, Vector2 boxSize,
    Vector2 position, Vector2 anchor = { 0.5f, 0.5f })
{
    return UiStyle::Label(parent, std::move(name), text, size, color, boxSize, position, anchor,
        size >= UiStyle::HEADING ? UiStyle::Weight::Bold : UiStyle::Weight::Regular);
}
// The icon is a pointer so that it can be left out; null is the default.
inline Button* PillButton(Transform& parent, std::string name, std::string_view caption, Color color, Vector2 size, Vector2 position,
    Vector2 anchor = { 0.5f, 0.5f }, const ShapeIcon::Shape* icon = nullptr)
{
    return UiStyle::MakeButton(parent, std::move(name), caption, color, size, position, anchor, icon);
}
inline Button* RoundButton(Transform& parent, std::string name, ShapeIcon::Shape icon, Color color, float diameter, Vector2 position,
    Vector2 anchor = { 0.5f, 0.5f })
{
    return UiStyle::RoundButton(parent, std::move(name), icon, color, diameter, position, anchor);
}
inline GameObject* OffMark(Button& button, std::string name) { return UiStyle::OffMark(button, std::move(name)); }

} // namespace PageKit
