/*
 * Checks how recorded draw calls are compared between frames and how a stretched copy is cut to
 * the output. The comparison tests record two lists, ask the later one for its dirty rectangles
 * against the earlier, and check both that the changes are covered and that little else is. The
 * last test draws through a software renderer and reads the pixels back from its surface.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/render/DisplayList.h"

namespace {

constexpr int W = 540;
constexpr int H = 960;

struct Fill {
    SDL_Rect rect;
    Uint8 shade;
};

DisplayList Make(const std::vector<Fill>& fills)
{
    DisplayList list;
    for (const Fill& f : fills) {
        list.AddFill(f.rect, { f.shade, f.shade, f.shade, 255 }, nullptr);
    }
    return list;
}

// Overlapping rectangles count twice, so redrawing the same spot through two of them also uses up
// a case's allowance.
long Covered(const SDL_Rect* rects, int count)
{
    long area = 0;
    for (int i = 0; i < count; ++i) {
        area += long(rects[i].w) * long(rects[i].h);
    }
    return area;
}

// True only when a single rectangle holds all of r; two that cover it between them do not count.
bool Contains(const SDL_Rect* rects, int count, const SDL_Rect& r)
{
    for (int i = 0; i < count; ++i) {
        SDL_Rect both;
        if (SDL_IntersectRect(&rects[i], &r, &both) && both.w == r.w && both.h == r.h) {
            return true;
        }
    }
    return false;
}

} // namespace

// What a frame must redraw against the last: nothing when nothing changed; a changed call's old and
// new places; a call that appeared or went away, and nothing of the unchanged calls around it.
TEST(DisplayListTest, DirtyRectanglesCoverExactlyWhatChanged)
{
    const Fill backdrop { { 0, 0, W, H }, 10 };
    const Fill a { { 10, 10, 20, 20 }, 100 };
    const Fill b { { 100, 100, 20, 20 }, 120 };
    const Fill bMoved { { 100, 140, 20, 20 }, 120 };
    const Fill c { { 300, 300, 30, 30 }, 140 };
    const Fill d { { 400, 50, 10, 10 }, 160 };
    struct Case {
        const char* name;
        std::vector<Fill> before;
        std::vector<Fill> after;
        std::vector<SDL_Rect> mustCover;
        long maxArea;
    };
    // The area limits catch redrawing too much. For "moved", 1200 allows either two 20x20 places
    // or the one 20x60 box around both. For "two far apart", 500 is just 400 + 100, so one box
    // around both, 400x50, fails. In "appeared" and "went away" the later calls shift by one
    // place, and comparing the lists index by index would wrongly mark b and c.
    const Case cases[] = {
        { "unchanged", { backdrop, a, b, c }, { backdrop, a, b, c }, { }, 0 },
        { "moved", { backdrop, a, b, c }, { backdrop, a, bMoved, c }, { b.rect, bMoved.rect }, 2 * 400 + 400 },
        { "recoloured", { a, b, c }, { a, { b.rect, 7 }, c }, { b.rect }, 400 },
        { "appeared", { a, b, c }, { a, d, b, c }, { d.rect }, 100 },
        { "went away", { a, d, b, c }, { a, b, c }, { d.rect }, 100 },
        { "two far apart", { a, b, c, d }, { { a.rect, 1 }, b, c, { d.rect, 2 } }, { a.rect, d.rect }, 500 },
    };
    for (const Case& k : cases) {
        const DisplayList before = Make(k.before);
        const DisplayList after = Make(k.after);
        SDL_Rect dirty[DisplayList::MAX_DIRTY_RECTS];
        const int count = after.DirtyRects(before, dirty);
        for (const SDL_Rect& r : k.mustCover) {
            EXPECT_TRUE(Contains(dirty, count, r)) << k.name;
        }
        EXPECT_LE(Covered(dirty, count), k.maxArea) << k.name;
    }
}

// A call on a texture whose pixels changed is not the same call, though every argument is.
TEST(DisplayListTest, ATextureVersionMakesACallDiffer)
{
    // Not a real texture: the lists are only compared here, never drawn, so the pointer serves as
    // an identity and must not be followed.
    SDL_Texture* texture = reinterpret_cast<SDL_Texture*>(0x1000);
    const SDL_Rect src { 0, 0, 8, 8 };
    const SDL_Rect dst { 40, 40, 8, 8 };
    DisplayList before, same, changed;
    before.AddCopy(texture, 7, SDL_BLENDMODE_BLEND, &src, dst, { 255, 255, 255, 255 }, nullptr);
    same.AddCopy(texture, 7, SDL_BLENDMODE_BLEND, &src, dst, { 255, 255, 255, 255 }, nullptr);
    changed.AddCopy(texture, 8, SDL_BLENDMODE_BLEND, &src, dst, { 255, 255, 255, 255 }, nullptr);
    SDL_Rect dirty[DisplayList::MAX_DIRTY_RECTS];
    EXPECT_EQ(same.DirtyRects(before, dirty), 0);
    // Stops the test on a wrong count, since dirty[0] is filled in only when there is a rectangle.
    ASSERT_EQ(changed.DirtyRects(before, dirty), 1);
    EXPECT_EQ(dirty[0].x, dst.x);
    EXPECT_EQ(dirty[0].w, dst.w);
}

// A stretched copy reaching past the output is cut to it; the pixel on the output's edge shows
// the texel the whole copy puts there (nearest texel, stepped in 16.16 from half a step in), and a
// copy from no texels draws nothing.
TEST(DisplayListTest, AStretchedCopyCutToTheOutputKeepsTheTexelsOnItsEdge)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 20, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    constexpr int TEXELS = 16;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, TEXELS, 1);
    ASSERT_NE(texture, nullptr);
    uint32_t row[TEXELS];
    for (int i = 0; i < TEXELS; ++i) {
        // Each texel gets its own blue value, 0 to 240, so a pixel's colour tells which texel it
        // came from.
        row[i] = 0xff000000u | uint32_t(i * 16);
    }
    SDL_UpdateTexture(texture, nullptr, row, sizeof row);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    auto pixel = [&](int x) {
        return static_cast<const uint32_t*>(surface->pixels)[size_t(x)];
    };
    const struct {
        SDL_Rect dst;
    } cases[] = { { { -7, 0, 40, 4 } }, { { -1, 0, 23, 4 } }, { { 3, 0, 37, 4 } } };
    for (const auto& c : cases) {
        // Clears to transparent black, which no texel matches as they are all opaque, so a pixel
        // left undrawn fails.
        SDL_FillRect(surface, nullptr, 0);
        DisplayList::CopyClipped(renderer, texture, { 0, 0, TEXELS, 1 }, c.dst, nullptr);
        // SDL queues render commands; the surface holds the result only after the flush.
        SDL_RenderFlush(renderer);
        // For the copy at -7, 40 wide, the step is 1048576 / 40 = 26214, rounded down. Pixel 0 is
        // 7 steps in: 13107 + 7 * 26214 = 196605, just under 3 * 65536, so it shows texel 2, where
        // exact arithmetic would give 3.
        const int64_t step = (int64_t(TEXELS) << 16) / c.dst.w;
        auto texelAt = [&](int x) { return int((step / 2 + int64_t(x - c.dst.x) * step) >> 16); };
        const int first = std::max(0, c.dst.x), last = std::min(surface->w, c.dst.x + c.dst.w) - 1;
        EXPECT_EQ(pixel(first), row[texelAt(first)]) << "copy at " << c.dst.x;
        EXPECT_EQ(pixel(last), row[texelAt(last)]) << "copy at " << c.dst.x;
    }
    SDL_FillRect(surface, nullptr, 0);
    DisplayList::CopyClipped(renderer, texture, { 4, 0, 0, 1 }, { -7, 0, 40, 4 }, nullptr);
    SDL_RenderFlush(renderer);
    for (int x = 0; x < surface->w; ++x) {
        EXPECT_EQ(pixel(x), 0u) << "a copy of no texels drew at " << x;
    }
    // The texture belongs to the renderer and the renderer draws on the surface, so they are
    // released in that order.
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
