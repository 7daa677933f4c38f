/*
 * Paints the number tiles and the pickup coin pixel by pixel and turns the tiles into styles for
 * the board. The table of looks is built once, and its fills and label colours are tuned by
 * painting small samples and measuring their contrast. StartPainting gives a worker thread its own
 * copy of the looks; BuildStyles later collects the pictures, waiting for the worker or painting
 * them itself, and makes textures of them. Looks, pictures and styles belong together by index, so
 * their order must stay the same throughout.
 */
#include "app/art/TileArt.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <mutex>

#include "platform/render/Renderer.h"

namespace {

constexpr Color DARK_TEXT = Color::FromRgb(0x1B1B1F);
constexpr Color LIGHT_TEXT = Color::FromRgb(0xFFFFFF);

Color Shade(Color c, float amount)
{
    // amount > 0 lightens towards white, < 0 darkens towards black.
    if (amount >= 0) {
        return { c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a };
    }
    const float k = 1 + amount;
    return { c.r * k, c.g * k, c.b * k, c.a };
}

// The edge is the ramp's width in pixels and must not be 0. With a width of 1, d = -0.5 gives 1, d
// = 0 gives 0.5 and d = 0.5 gives 0.
float Smooth01(float edge, float d)
{
    // 1 inside (d < 0), 0 outside, a one-pixel ramp across the edge.
    return Mathf::Clamp01(0.5f - d / edge);
}

// Signed distance from p to a rounded box centred at c with half size h and corner radius r.
float RoundedBoxDistance(float px, float py, float cx, float cy, float hx, float hy, float r)
{
    // Measures from the box shrunk by r, then takes r off again, which rounds the corners. With
    // half size 10 and r 3, a point 10 to the right of the centre has qx = 3 and distance 0; the
    // centre itself gets -7 - 3 = -10. The radius must not exceed the half size.
    const float qx = std::fabs(px - cx) - (hx - r);
    const float qy = std::fabs(py - cy) - (hy - r);
    const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

bool InStar(float x, float y, float cx, float cy, float outer, float inner)
{
    // Five-pointed star as a polygon; even-odd test.
    Vector2 pts[10];
    for (int i = 0; i < 10; ++i) {
        // Starts at a quarter turn and subtracts the sine below, because y grows downwards: the
        // first tip then points up. Even corners are tips, odd ones the notches between them.
        const float a = Mathf::PI / 2 + float(i) * Mathf::PI / 5;
        const float r = (i % 2 == 0) ? outer : inner;
        pts[i] = { cx + r * std::cos(a), cy - r * std::sin(a) };
    }
    bool inside = false;
    // j trails i by one corner and starts at the last, so the closing edge is tested too.
    for (int i = 0, j = 9; i < 10; j = i++) {
        // The first test passes only if the edge's ends lie on different sides of y, so their
        // heights differ and the division cannot be by zero.
        if (((pts[i].y > y) != (pts[j].y > y)) && (x < (pts[j].x - pts[i].x) * (y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)) {
            inside = !inside;
        }
    }
    return inside;
}

float PatternAt(TileArt::Pattern pattern, float x, float y, int size)
{
    // Pattern sizes are written for a 128-pixel tile and scaled from there: at 64 pixels the
    // stripes repeat every 11 pixels instead of 22, so a small sample shows the same design.
    const float s = float(size) / 128.f;
    switch (pattern) {
    case TileArt::Pattern::None: return 0;
    case TileArt::Pattern::Stripes: return std::fmod(x + y, 22 * s) < 9 * s ? 1.f : 0.f;
    case TileArt::Pattern::Dots: {
        // Moves the origin to the middle of each 21-unit cell, so the dots sit centred in their
        // cells.
        const float gx = std::fmod(x, 21 * s) - 10.5f * s, gy = std::fmod(y, 21 * s) - 10.5f * s;
        return gx * gx + gy * gy < (3.6f * s) * (3.6f * s) ? 1.f : 0.f;
    }
    case TileArt::Pattern::Bands: return std::fmod(y, 18 * s) < 6 * s ? 1.f : 0.f;
    case TileArt::Pattern::Checks: return (int(x / (16 * s)) + int(y / (16 * s))) % 2 == 0 ? 1.f : 0.f;
    case TileArt::Pattern::Rings: {
        const float dx = x - size / 2.f, dy = y - size / 2.f;
        return std::fmod(std::sqrt(dx * dx + dy * dy), 16 * s) < 5 * s ? 1.f : 0.f;
    }
    }
    return 0;
}

// Ignores above.a; the caller passes the coverage as alpha. The result keeps the larger alpha, so
// painting over an opaque pixel leaves it opaque.
Color Over(Color below, Color above, float alpha)
{
    return { below.r + (above.r - below.r) * alpha, below.g + (above.g - below.g) * alpha,
             below.b + (above.b - below.b) * alpha, std::max(below.a, alpha) };
}

std::vector<TileArt::Look> MakeLooks()
{
    using P = TileArt::Pattern;
    using S = TileArt::Symbol;
    // Hue walks around the wheel while the shade alternates light and dark; borders alternate thin
    // and thick; the pattern cycles, so two neighbours never share shade, border and pattern.
    std::vector<TileArt::Look> looks = {
        { "2", Color::FromRgb(0xEFE6D2), Color::FromRgb(0xC9B99A), 4, P::None },
        { "4", Color::FromRgb(0x7A4E1D), Color::FromRgb(0xE3B778), 9, P::Stripes },
        { "8", Color::FromRgb(0xF7B267), Color::FromRgb(0xB8692A), 4, P::Dots },
        { "16", Color::FromRgb(0xA4161A), Color::FromRgb(0xF28482), 9, P::Bands },
        { "32", Color::FromRgb(0xF4A6C6), Color::FromRgb(0xB0447A), 4, P::Checks },
        { "64", Color::FromRgb(0x5B2A86), Color::FromRgb(0xC9A7EB), 9, P::Rings },
        { "128", Color::FromRgb(0x9AD1F5), Color::FromRgb(0x2F7FB8), 4, P::Stripes },
        { "256", Color::FromRgb(0x0B3C66), Color::FromRgb(0x7FB8E6), 9, P::Dots },
        { "512", Color::FromRgb(0x9BE3C9), Color::FromRgb(0x2A9D78), 4, P::Bands },
        { "1024", Color::FromRgb(0x0F5132), Color::FromRgb(0x86D3A8), 9, P::Checks },
        { "2048", Color::FromRgb(0xFFE066), Color::FromRgb(0xC99700), 4, P::Rings },
        { "4096", Color::FromRgb(0x263238), Color::FromRgb(0x90A4AE), 9, P::Stripes },
        { "8192+", Color::FromRgb(0x111111), Color::FromRgb(0xFFD54F), 10, P::Dots, S::Crown },
        { "magic", Color::FromRgb(0xDCE3EA), Color::FromRgb(0x6B7C8F), 6, P::Rings, S::Star },
        { "cash", Color::FromRgb(0x1E8E3E), Color::FromRgb(0xB9F6CA), 8, P::Stripes, S::Coin },
    };
    for (TileArt::Look& look : looks) {
        // The magic tile shows its symbol and no number.
        if (look.symbol == TileArt::Symbol::Star || look.symbol == TileArt::Symbol::Coin) {
            // These tiles skip the search below, so their fill stays exactly as the table has it.
            look.textColor = TileArt::RelativeLuminance(look.fill) > 0.3 ? DARK_TEXT : LIGHT_TEXT;
            continue;
        }
        // Pick the label colour that reads best; nudge the fill away from it until the floor holds.
        for (int attempt = 0; attempt < 40; ++attempt) {
            // Painted afresh on each attempt, because highlight and pattern are derived from the
            // fill and move along with it.
            const Image picture = TileArt::Paint(look, 64);
            const double light = TileArt::MinContrast(picture, LIGHT_TEXT);
            const double dark = TileArt::MinContrast(picture, DARK_TEXT);
            look.textColor = light >= dark ? LIGHT_TEXT : DARK_TEXT;
            // The extra 0.1 leaves some room for differences between this sample and a picture of
            // another size.
            if (std::max(light, dark) >= TileArt::MIN_TEXT_CONTRAST + 0.1) {
                break;
            }
            // Moves the fill away from the chosen label: darker under light text, lighter under
            // dark text. A channel of 0.6 goes to 0.57 or 0.62. The cap on attempts ends the
            // search even if the floor is never reached.
            look.fill = Shade(look.fill, light >= dark ? -0.05f : 0.05f);
        }
    }
    return looks;
}

} // namespace

const std::vector<TileArt::Look>& TileArt::Looks()
{
    // Built on the first call, which therefore pays for the whole contrast search; the language
    // makes this safe when several threads arrive together.
    static const std::vector<Look> looks = MakeLooks();
    return looks;
}

double TileArt::RelativeLuminance(Color c)
{
    // Undoes the sRGB curve first, because the weights below apply to linear light. They add up to
    // 1, so white gives 1 and black 0.
    auto channel = [](float v) {
        const double x = Mathf::Clamp01(v);
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double TileArt::ContrastRatio(Color a, Color b)
{
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The order of the colours does not matter. Equal colours give 1, black on white gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rect TileArt::TextArea(int size)
{
    // The label sits in the middle 70 % by 44 % of the tile.
    const float s = float(size);
    return { s * 0.15f, s * 0.28f, s * 0.70f, s * 0.44f };
}

// The worst pixel decides, since a label may cross any part of the pattern. If no pixel counts,
// the huge starting value is returned.
double TileArt::MinContrast(const Image& picture, Color text)
{
    const Rect area = TextArea(picture.GetWidth());
    double lowest = 1e9;
    // Bounds are cut to whole pixels: a 64-pixel picture is read in rows 17 to 45 and columns 9 to
    // 53.
    for (int row = int(area.y); row < int(area.y + area.height); ++row) {
        for (int x = int(area.x); x < int(area.x + area.width); ++x) {
            const Rgba8 p = picture.GetPixel(x, row);
            // Nearly transparent pixels are left out, as their stored colour hardly shows.
            if (p.a < 8) {
                continue;
            }
            lowest = std::min(lowest, ContrastRatio(p.ToColor(), text));
        }
    }
    return lowest;
}

Image TileArt::Paint(const Look& look, int size)
{
    Image image(size, size);
    const float scale = float(size) / float(SIZE);
    const float radius = CORNER_RADIUS * scale;
    const float border = look.borderWidth * scale;
    const float c = size / 2.f;
    // The pattern is a slight shift of the fill's own shade, so it never fights the label.
    const float patternShift = RelativeLuminance(look.fill) > 0.4 ? -0.06f : 0.08f;
    // A light fill gets a darker pattern and a dark fill a lighter one.
    const Color patternColor = Shade(look.fill, patternShift);
    const Color highlight = Shade(look.fill, 0.10f);
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            const float px = float(x) + 0.5f, py = float(row) + 0.5f;
            // The box stops one pixel short of the image, so the soft edge fits inside it. At 128
            // pixels the side lies at 127 and its ramp runs from 126.5 to 127.5.
            const float d = RoundedBoxDistance(px, py, c, c, c - 1, c - 1, radius);
            const float outside = Smooth01(1.f, d);
            if (outside <= 0) {
                continue;
            }
            // Adding the border moves the edge inwards by its width. With a border of 4, d = -2
            // gives 0, which is ring, and d = -10 gives 1, which is fill.
            const float inner = Smooth01(1.f, d + border);
            Color fill = look.fill;
            // A soft top light makes the tile read as a raised block.
            const float top = Mathf::Clamp01(1.f - py / (size * 0.45f));
            // The light fades from the top edge to nothing at 45 % of the height.
            fill = Over(fill, highlight, top * 0.6f);
            if (PatternAt(look.pattern, px, py, size) > 0) {
                // Goes on after the light at full strength, so the pattern keeps one even shade
                // from top to bottom.
                fill = Over(fill, patternColor, 1.f);
            }
            if (look.symbol != Symbol::None) {
                const float r = size * 0.30f;
                bool mark = false;
                Color markColor = look.border;
                switch (look.symbol) {
                case Symbol::Star: mark = InStar(px, py, c, c, r, r * 0.45f); break;
                case Symbol::Coin: {
                    const float dx = px - c, dy = py - c;
                    const float dist = std::sqrt(dx * dx + dy * dy);
                    mark = dist < r && dist > r * 0.80f;
                    // A blocky cash sign: an S of three bars and two uprights, and a stroke through it.
                    const float u = dx / r, v = dy / r, w = 0.09f;
                    // u and v are in units of the coin's radius, so 1 is its rim and the sign
                    // grows with the coin.
                    const bool bars = std::fabs(u) < 0.38f
                        && (std::fabs(v + 0.42f) < w || std::fabs(v) < w || std::fabs(v - 0.42f) < w);
                    // v grows downwards: the left upright joins the upper two bars and the right
                    // one the lower two, which makes an S and not its mirror image.
                    const bool uprights = (u > -0.38f && u < -0.20f && v > -0.42f && v < 0)
                        || (u > 0.20f && u < 0.38f && v > 0 && v < 0.42f);
                    const bool stroke = std::fabs(u) < 0.07f && std::fabs(v) < 0.62f;
                    mark = mark || bars || uprights || stroke;
                    break;
                }
                case Symbol::Crown: {
                    const float y0 = size * 0.12f, y1 = size * 0.24f;
                    if (py > y0 && py < y1) {
                        const float u = std::fmod(px - size * 0.3f, size * 0.133f);
                        // The lower half of the band is solid and the upper half has teeth. At 128
                        // pixels the teeth are 6.4 wide and repeat about every 17. The band ends
                        // at 24 % of the height, above the label's area, which starts at 28 %.
                        mark = px > size * 0.3f && px < size * 0.7f && (py > y0 + (y1 - y0) * 0.5f || u < size * 0.05f);
                    }
                    markColor = look.border;
                    break;
                }
                case Symbol::None: break;
                }
                if (mark) {
                    fill = markColor;
                }
            }
            const Color ring = Over(look.border, Shade(look.border, 0.2f), top * 0.5f);
            Color out = Over(ring, fill, inner);
            // Set last, because Over keeps the larger alpha: without this line the rounded edge
            // would stay opaque and look jagged.
            out.a = outside;
            image.SetPixel(x, row, Rgba8::FromColor(out));
        }
    }
    return image;
}

Image TileArt::PaintPickup(int size)
{
    Look coin { "coin", Color::FromRgb(0xFFC83D), Color::FromRgb(0xB07D00), 8, Pattern::Rings };
    Image image(size, size);
    const float c = size / 2.f;
    for (int row = 0; row < size; ++row) {
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - c, dy = row + 0.5f - c;
            // The coin's radius is 34 % of the picture, which leaves a clear margin around it.
            const float d = std::sqrt(dx * dx + dy * dy) - size * 0.34f;
            const float a = Smooth01(1.f, d);
            if (a <= 0) {
                continue;
            }
            // The outer 6 % of the size is rim: in a 100-pixel picture the rim runs from radius 28
            // to 34.
            Color color = d > -size * 0.06f ? coin.border : coin.fill;
            color.a = a;
            image.SetPixel(x, row, Rgba8::FromColor(color));
        }
    }
    return image;
}

namespace {

// From a copy of the looks of its own: a process that ends while the painting is still under way
// destroys the looks' table before it waits for the painting.
std::vector<Image> PaintAll(std::vector<TileArt::Look> looks)
{
    std::vector<Image> painted;
    for (const TileArt::Look& look : looks) {
        painted.push_back(TileArt::Paint(look));
    }
    return painted;
}

// Painting takes some milliseconds, a whole frame's worth when it happens as the first board is
// built; it is pure arithmetic on images, so it runs beside the home page instead.
std::mutex g_paintingMutex;
// Valid from the start of a painting until its pictures are taken, whether or not the worker has
// finished. Touch it only under the mutex.
std::future<std::vector<Image>> g_painting;

} // namespace

void TileArt::StartPainting()
{
    std::lock_guard<std::mutex> lock(g_paintingMutex);
    if (!g_painting.valid()) {
        // The looks are fetched on the calling thread and copied into the task, so the worker
        // never reads the shared table. A repeated call does nothing while pictures wait to be
        // taken.
        g_painting = std::async(std::launch::async, PaintAll, TileArt::Looks());
    }
}

std::vector<Image> TileArt::TakePictures()
{
    std::future<std::vector<Image>> painting;
    {
        std::lock_guard<std::mutex> lock(g_paintingMutex);
        // Moving the future out leaves an invalid one behind, so only one caller gets the worker's
        // pictures. The wait comes after the lock is released and so holds up no other caller;
        // whoever finds nothing to take paints on its own thread.
        painting = std::move(g_painting);
    }
    return painting.valid() ? painting.get() : PaintAll(Looks());
}

const Image& TileArt::PickupPicture()
{
    static const Image picture = PaintPickup();
    return picture;
}

std::vector<TileStyle> TileArt::BuildStyles(Renderer* renderer)
{
    std::vector<TileStyle> styles;
    const std::vector<Look>& looks = Looks();
    // Must test the same condition as the loop, which indexes pictures by look. Without a running
    // renderer nothing is painted and the styles carry only their text colour.
    const std::vector<Image> pictures = renderer && renderer->IsInitialised() ? TakePictures() : std::vector<Image>();
    for (size_t i = 0; i < looks.size(); ++i) {
        const Look& look = looks[i];
        TileStyle style;
        style.TextColor = look.textColor;
        if (renderer && renderer->IsInitialised()) {
            auto sprite = std::make_shared<Sprite>();
            sprite->name = "tile-" + look.name;
            sprite->texture = renderer->CreateTexture(pictures[i]);
            if (sprite->texture) {
                style.Icon = std::move(sprite);
            }
        }
        // Added even when the texture could not be made, leaving Icon unset, so that style i still
        // belongs to look i.
        styles.push_back(std::move(style));
    }
    return styles;
}
