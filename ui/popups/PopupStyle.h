#pragma once
#include "ui/UiStyle.h"

// The popups' names for the one style (ui/UiStyle.h), kept so popup builders written against them
// still compile; new code uses UiStyle directly.
namespace PopupStyle {

constexpr Color DIM = UiStyle::DIM;
constexpr Color CARD = UiStyle::PANEL;
constexpr Color CARD_BORDER = UiStyle::PANEL_EDGE;
constexpr Color INK = UiStyle::INK;
constexpr Color INK_SOFT = UiStyle::INK_SOFT;
constexpr Color LABEL = UiStyle::CAPTION;

constexpr Color PRIMARY = UiStyle::PRIMARY;
constexpr Color PRIMARY_LIP = UiStyle::Lip(UiStyle::PRIMARY);
constexpr Color ACCENT = UiStyle::ACCENT;
constexpr Color ACCENT_LIP = UiStyle::Lip(UiStyle::ACCENT);
constexpr Color SECONDARY = UiStyle::SECONDARY;
constexpr Color SECONDARY_LIP = UiStyle::Lip(UiStyle::SECONDARY);

constexpr Color STAR = UiStyle::GOLD;
constexpr Color ICON = UiStyle::GOLD;
constexpr Color ICON_EDGE = Color::FromRgb(0xC99700);
constexpr Color ICON_INK = Color::FromRgb(0x5A3B00);

constexpr float CARD_RADIUS = UiStyle::PANEL_RADIUS;
constexpr float BUTTON_RADIUS = UiStyle::BUTTON_RADIUS;
constexpr float TITLE_SIZE = UiStyle::HEADING;
constexpr float MESSAGE_SIZE = UiStyle::BODY;
constexpr float BUTTON_TEXT_SIZE = UiStyle::BUTTON_TEXT;

// Above every page the manager raises, so floating texts stay on top.
constexpr int TEXT_LAYER_ORDER = 30000;

} // namespace PopupStyle
