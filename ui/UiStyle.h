#pragma once
#include <span>
#include <string>
#include <string_view>

#include "platform/runtime/Vector.h"
#include "ui/ShapeIcon.h"

class Button;
class GameObject;
class RichText;
class Transform;
class UiImage;

// The one look of every page, popup and the gallery: navy panels over a dimmed board, white bold
// titles and captions, soft lavender body text, and chunky rounded buttons with a darker lip in a
// few deep colours. Every caption colour pair below keeps a contrast of at least 4.5 : 1 (the test
// computes them all). Page builders take their palette, type scale and buttons from here only.
// Positions are canvas units of the 1080 x 1920 reference.
namespace UiStyle {

// Palette.
constexpr Color DIM = { 0.03f, 0.04f, 0.12f, 0.74f };
constexpr Color PANEL = Color::FromRgb(0x252A5A);
constexpr Color PANEL_EDGE = Color::FromRgb(0x434A94);
constexpr Color INK = Color::FromRgb(0xFFFFFF);
constexpr Color INK_SOFT = Color::FromRgb(0xB8BEE8);
constexpr Color GOLD = Color::FromRgb(0xFFD54F);
constexpr Color DANGER = Color::FromRgb(0xFF7A59);
constexpr Color BACKDROP_TOP = Color::FromRgb(0x2B2F5E);
constexpr Color BACKDROP_BOTTOM = Color::FromRgb(0x151833);

// Button faces; a button's lip is its face darkened (Lip), its caption INK.
constexpr Color PRIMARY = Color::FromRgb(0x178244);
constexpr Color ACCENT = Color::FromRgb(0xC2410C);
constexpr Color SECONDARY = Color::FromRgb(0x4655D4);
constexpr Color NEUTRAL = Color::FromRgb(0x5A6088);
constexpr Color CAPTION = INK;
// A disabled button: a flat, quiet face, a dimmed caption and no lip.
constexpr Color DISABLED_FACE = Color::FromRgb(0x3A3F6E);
constexpr Color DISABLED_CAPTION = Color::FromRgb(0xB0B5DA);
constexpr Color OFF_MARK = Color::FromRgb(0xFF5A5A);

constexpr Color Lip(Color face) { return { face.r * 0.62f, face.g * 0.62f, face.b * 0.62f, face.a }; }

// Type scale (canvas units); titles and captions are bold, body text regular.
constexpr float DISPLAY = 160;
constexpr float TITLE = 100;
constexpr float HEADING = 76;
constexpr float BUTTON_TEXT = 60;
constexpr float BODY = 50;
constexpr float SMALL = 40;

// Shapes.
constexpr float PANEL_RADIUS = 48;
constexpr float PANEL_BORDER = 6;
constexpr float BUTTON_RADIUS = 44;
constexpr float LIP_DEPTH = 10;
constexpr float PANEL_PADDING = 56;

enum class ButtonLook { Primary, Accent, Secondary, Neutral };
enum class Weight { Regular, Bold };

constexpr Color FaceOf(ButtonLook look)
{
    switch (look) {
    case ButtonLook::Primary: return PRIMARY;
    case ButtonLook::Accent: return ACCENT;
    case ButtonLook::Secondary: return SECONDARY;
    case ButtonLook::Neutral: return NEUTRAL;
    }
    return PRIMARY;
}

// WCAG contrast ratio of two opaque colours (1 … 21).
double Contrast(Color a, Color b);

// Every text-on-background pair the style uses, for the contrast check.
struct CaptionPair {
    const char* name;
    Color text;
    Color background;
};
std::span<const CaptionPair> CaptionPairs();
constexpr double MIN_CAPTION_CONTRAST = 4.5;

// A page object as the page manager expects it: stretched, with its own canvas, canvas group and
// radius raycaster; a modal page gets the "DarkPanel" that dims and blocks the pages below, which a
// tap reaches as a button click when `tappableDim` is set.
GameObject& MakePageObject(Transform& handler, std::string name, bool modal, bool tappableDim = false);
UiImage* DarkPanel(GameObject& page, bool tappable);
// A rounded navy panel with a lighter edge and a soft shadow, centred at `position`. It swallows
// touches so a tap beside a button does not fall through to the dimmer.
UiImage* Panel(Transform& parent, std::string name, Vector2 size, Vector2 position = {}, Vector2 anchor = { 0.5f, 0.5f });
RichText* Label(Transform& parent, std::string name, std::string_view text, float size, Color color, Vector2 boxSize, Vector2 position,
    Vector2 anchor = { 0.5f, 0.5f }, Weight weight = Weight::Regular);
// The button: a rounded face with a darker lip, a bold white caption child "Text" and an optional
// icon on its left; it dims when disabled and gives under a finger (StyledButton).
Button* MakeButton(Transform& parent, std::string name, std::string_view caption, Color face, Vector2 size, Vector2 position,
    Vector2 anchor = { 0.5f, 0.5f }, const ShapeIcon::Shape* icon = nullptr);
inline Button* MakeButton(Transform& parent, std::string name, std::string_view caption, ButtonLook look, Vector2 size,
    Vector2 position, Vector2 anchor = { 0.5f, 0.5f }, const ShapeIcon::Shape* icon = nullptr)
{
    return MakeButton(parent, std::move(name), caption, FaceOf(look), size, position, anchor, icon);
}
// The round icon button, in the same style; its touch area reaches a little beyond its edge.
Button* RoundButton(Transform& parent, std::string name, ShapeIcon::Shape icon, Color face, float diameter, Vector2 position,
    Vector2 anchor = { 0.5f, 0.5f });
// The close button of a panel, in its top-right corner, outside the title's line.
Button* CloseButton(Transform& panel, float diameter = 104);
// The "off" mark over an icon button (a slash), inactive until the switch is off.
GameObject* OffMark(Button& button, std::string name);

// Motion, from the motion helpers; every one replays each time its page opens, over the page's fade.
// Popups pop in: an elastic pop of the element, after `delay` seconds (a stagger).
constexpr float POP_AMPLITUDE = 0.3f;
void PopIn(GameObject& element, float delay = 0);
// The same for a popup shown while the game's time stands still.
void PopInUnscaled(GameObject& element, float delay = 0);
// Pages slide: the element glides in from `from` (canvas units from where it rests) as its page
// opens, and back out while the page fades. The element rests at `rest`, centred in its parent.
constexpr float SLIDE_TIME = 0.2f;
void SlideIn(GameObject& element, Vector2 rest, Vector2 from, float smoothTime = SLIDE_TIME);

} // namespace UiStyle
