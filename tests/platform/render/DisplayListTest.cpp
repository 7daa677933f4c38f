#include <gtest/gtest.h>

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

long Covered(const SDL_Rect* rects, int count)
{
    long area = 0;
    for (int i = 0; i < count; ++i) {
        area += long(rects[i].w) * long(rects[i].h);
    }
    return area;
}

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
    SDL_Texture* texture = reinterpret_cast<SDL_Texture*>(0x1000);
    const SDL_Rect src { 0, 0, 8, 8 };
    const SDL_Rect dst { 40, 40, 8, 8 };
    DisplayList before, same, changed;
    before.AddCopy(texture, 7, SDL_BLENDMODE_BLEND, &src, dst, { 255, 255, 255, 255 }, nullptr);
    same.AddCopy(texture, 7, SDL_BLENDMODE_BLEND, &src, dst, { 255, 255, 255, 255 }, nullptr);
    changed.AddCopy(texture, 8, SDL_BLENDMODE_BLEND, &src, dst, { 255, 255, 255, 255 }, nullptr);
    SDL_Rect dirty[DisplayList::MAX_DIRTY_RECTS];
    EXPECT_EQ(same.DirtyRects(before, dirty), 0);
    ASSERT_EQ(changed.DirtyRects(before, dirty), 1);
    EXPECT_EQ(dirty[0].x, dst.x);
    EXPECT_EQ(dirty[0].w, dst.w);
}
