#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/TileStyle.h"
#include "platform/render/Image.h"

class Renderer;

// The board's tile pictures, painted at start-up: one style per number from 2 to 8192 and the magic
// tile in its two looks. Neighbouring numbers differ in hue, in shade (light and dark alternate), in
// their border and in a pattern, so they stay apart for players who do not see every hue; each
// style carries the label colour that keeps its number at a contrast of at least 4.5 : 1.
class TileArt {
public:
    static constexpr int SIZE = 128;
    static constexpr float CORNER_RADIUS = 22;
    static constexpr double MIN_TEXT_CONTRAST = 4.5;

    enum class Pattern { None, Stripes, Dots, Bands, Checks, Rings };
    enum class Symbol { None, Star, Coin, Crown };

    struct Look {
        std::string name;
        Color fill;
        Color border;
        float borderWidth { 6 };
        Pattern pattern { Pattern::None };
        Symbol symbol { Symbol::None };
        Color textColor { Color::White() };
    };

    // The 15 styles in table order (2 … 4096, 8192 and above, magic off, magic on), with their
    // label colours chosen (and the fill nudged if it had to be) for the contrast floor.
    static const std::vector<Look>& Looks();
    static Image Paint(const Look& look, int size = SIZE);
    // The region of the picture the number's label covers (top-left origin, pixels of `size`).
    static Rect TextArea(int size = SIZE);
    // The lowest contrast between `text` and any pixel of the picture's text area.
    static double MinContrast(const Image& picture, Color text);

    // WCAG relative luminance and contrast ratio.
    static double RelativeLuminance(Color c);
    static double ContrastRatio(Color a, Color b);

    // Begins painting the pictures of Looks() at SIZE on a worker thread, so the first board does
    // not wait for them. Called once at start.
    static void StartPainting();
    // The pictures of Looks() at SIZE: the started painting's (waiting for it if need be), handed
    // over rather than kept, since once they are textures the pixels are not needed again; painted
    // here when no painting is held (a renderer made later, a test).
    static std::vector<Image> TakePictures();
    // Textures for every style; styles keep working (without pictures) if the renderer is missing.
    static std::vector<TileStyle> BuildStyles(Renderer* renderer);
    // The pickup's picture: a coin.
    static Image PaintPickup(int size = SIZE);
    // PaintPickup() at SIZE, painted once.
    static const Image& PickupPicture();
};
