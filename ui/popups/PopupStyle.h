#pragma once
#include "platform/runtime/Vector.h"

// The popups' look: a cream card with a soft shadow over a dark, slightly blue dimming panel, navy
// lettering, and chunky rounded buttons with a darker lip, in the colours of the board's backdrop.
namespace PopupStyle {

constexpr Color DIM = { 0.03f, 0.04f, 0.12f, 0.72f };
constexpr Color CARD = Color::FromRgb(0xFFF7E8);
constexpr Color CARD_BORDER = Color::FromRgb(0xF1DDB6);
constexpr Color INK = Color::FromRgb(0x2B2F5E);
constexpr Color INK_SOFT = Color::FromRgb(0x5D6287);
constexpr Color LABEL = Color::FromRgb(0xFFFFFF);

constexpr Color PRIMARY = Color::FromRgb(0x3CBF6A);
constexpr Color PRIMARY_LIP = Color::FromRgb(0x23864A);
constexpr Color ACCENT = Color::FromRgb(0xFF9A2E);
constexpr Color ACCENT_LIP = Color::FromRgb(0xC8661A);
constexpr Color SECONDARY = Color::FromRgb(0x7C8DB5);
constexpr Color SECONDARY_LIP = Color::FromRgb(0x55628A);

constexpr Color STAR = Color::FromRgb(0xFFC83D);
constexpr Color ICON = Color::FromRgb(0xFFE066);
constexpr Color ICON_EDGE = Color::FromRgb(0xC99700);
constexpr Color ICON_INK = Color::FromRgb(0x5A3B00);

constexpr float CARD_RADIUS = 56;
constexpr float BUTTON_RADIUS = 44;
constexpr float TITLE_SIZE = 76;
constexpr float MESSAGE_SIZE = 52;
constexpr float BUTTON_TEXT_SIZE = 58;

// Above every page the manager raises, so floating texts stay on top.
constexpr int TEXT_LAYER_ORDER = 30000;

} // namespace PopupStyle
