// A popup's dim is recomposed from the pixels kept beneath it instead of redrawing the board; what
// that puts on screen must be, bit for bit, what drawing the whole frame afresh puts there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <optional>
#include <vector>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScrimLayer.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

constexpr int W = 200;
constexpr int H = 160;

// One frame of a board with a dim and a panel over it; every field is something a frame changes.
struct Scene {
    float tileY { 40 };       // a tile under the dim, falling
    float dimAlpha { 0 };     // 0: no dim
    float panelY { 60 };      // the panel above the dim, sliding
    float secondDim { 0 };    // a second popup's dim over the first panel; 0: none
    bool panel { true };
};

void Draw(Renderer& r, const Scene& s)
{
    r.BeginFrame(Color { 0.05f, 0.05f, 0.1f, 1 });
    r.FillRect({ 0, 0, float(W), float(H) }, QuadColors::Vertical(Color { 0.1f, 0.1f, 0.3f, 1 }, Color { 0.3f, 0.1f, 0.2f, 1 }));
    // Rectangles only: a rounded shape drawn from its picture (from its second frame on) rounds a
    // level differently from its first, drawn as triangles, which is not what is compared here.
    for (int i = 0; i < 4; ++i) {
        r.FillRect({ 10 + 46.f * float(i), 10, 40, 40 }, Color { 0.2f, 0.25f, 0.5f, 1 });
    }
    r.FillRect({ 60, s.tileY, 30, 30 }, Color { 0.9f, 0.6f, 0.2f, 1 });
    if (s.dimAlpha > 0) {
        r.FillRect({ 0, 0, float(W), float(H) }, Color { 0.02f, 0.02f, 0.08f, s.dimAlpha });
        if (s.panel) {
            r.FillRect({ 30, s.panelY, 140, 70 }, Color { 0.15f, 0.15f, 0.35f, 1 });
            r.FillRect({ 50, s.panelY + 20, 100, 20 }, Color { 0.1f, 0.6f, 0.3f, 0.8f });
        }
    }
    if (s.secondDim > 0) {
        r.FillRect({ 0, 0, float(W), float(H) }, Color { 0, 0, 0, s.secondDim });
        r.FillRect({ 70, 70, 60, 30 }, Color { 0.8f, 0.8f, 0.9f, 1 });
    }
    r.EndFrame();
}

std::optional<Image> Fresh(const Scene& s)
{
    Renderer r;
    if (!StartHeadless(r, W, H)) {
        return std::nullopt;
    }
    Draw(r, s);
    return r.ReadPixels();
}

} // namespace

TEST(ScrimLayer, FramesUnderADimMatchAWholeRedraw)
{
    Renderer r;
    ASSERT_TRUE(StartHeadless(r, W, H));
    struct Frame {
        const char* name;
        Scene scene;
        bool composed; // from the layer beneath the dim
    };
    const std::vector<Frame> frames = {
        { "board", { 40, 0, 60, 0, true }, false },
        { "dim appears over the board", { 40, 0.2f, 60, 0, true }, true },
        { "dim deepens as the tile falls", { 36, 0.45f, 55, 0, true }, true },
        { "only the panel slides", { 36, 0.45f, 50, 0, true }, true },
        { "only the tile under the dim moves", { 30, 0.45f, 50, 0, true }, true },
        { "nothing changes", { 30, 0.45f, 50, 0, true }, true },
        { "a second popup dims the first", { 30, 0.45f, 50, 0.3f, true }, true },
        { "the second dim fades and the tile moves", { 26, 0.45f, 50, 0.5f, true }, true },
        { "the second popup closes", { 26, 0.45f, 50, 0, true }, true },
        { "the panel goes, the dim stays", { 26, 0.45f, 50, 0, false }, true },
        { "the dim goes", { 26, 0, 50, 0, true }, false },
    };
    for (const auto& [name, scene, composed] : frames) {
        Draw(r, scene);
        EXPECT_EQ(r.ComposedOverDim(), composed) << name;
        const std::optional<Image> shown = r.ReadPixels();
        r.Present();
        const std::optional<Image> whole = Fresh(scene);
        ASSERT_TRUE(shown && whole) << name;
        EXPECT_TRUE(shown->GetPixels() == whole->GetPixels()) << name;
    }
}

// The layer is a whole output's worth: it goes a few frames after the last popup, and the next popup
// makes it again and composes over it as before.
TEST(ScrimLayer, TheLayerGoesAfterAPopupAndComesBackWithTheNext)
{
    Renderer r;
    ASSERT_TRUE(StartHeadless(r, W, H));
    const Scene board { 40, 0, 60, 0, true }, popup { 40, 0.45f, 50, 0, true }, nextPopup { 30, 0.45f, 55, 0, true };
    auto frame = [&](const Scene& s) {
        Draw(r, s);
        const std::optional<Image> shown = r.ReadPixels();
        r.Present();
        return shown;
    };
    frame(board);
    frame(popup);
    frame(popup);
    EXPECT_TRUE(r.KeepsDimLayer());
    for (int i = 0; i < 5; ++i) {
        frame(board);
    }
    EXPECT_TRUE(r.KeepsDimLayer()) << "let go while the next popup may be a moment away";
    for (int i = 0; i < 10; ++i) {
        frame(board);
    }
    EXPECT_FALSE(r.KeepsDimLayer());
    for (const Scene& s : { nextPopup, nextPopup, Scene { 26, 0.45f, 55, 0, true } }) {
        const std::optional<Image> shown = frame(s);
        EXPECT_TRUE(r.ComposedOverDim());
        const std::optional<Image> whole = Fresh(s);
        ASSERT_TRUE(shown && whole);
        EXPECT_TRUE(shown->GetPixels() == whole->GetPixels());
    }
    EXPECT_TRUE(r.KeepsDimLayer());
}

// The layer blends the dim itself; it must make the pixels the rasteriser's blended fill makes,
// for every channel value below and a spread of dim colours and opacities.
TEST(ScrimLayer, ComposeBlendsAsTheRasterisersFill)
{
    SDL_Surface* below = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* viaFill = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Surface* viaLayer = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(below && viaFill && viaLayer);
    auto* px = static_cast<uint32_t*>(below->pixels);
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            px[y * (below->pitch / 4) + x] = (uint32_t((x * 7 + y) & 255) << 24) | (uint32_t(x) << 16) | (uint32_t(y) << 8)
                | uint32_t((x + y) & 255);
        }
    }
    SDL_SetSurfaceBlendMode(below, SDL_BLENDMODE_NONE);
    SDL_Renderer* raster = SDL_CreateSoftwareRenderer(viaFill);
    ASSERT_TRUE(raster);
    SDL_SetRenderDrawBlendMode(raster, SDL_BLENDMODE_BLEND);
    ScrimLayer layer;
    ASSERT_TRUE(layer.Capture(*below, nullptr));
    const SDL_Rect all { 0, 0, 256, 256 };
    for (const SDL_Color dim : { SDL_Color { 5, 5, 20, 184 }, SDL_Color { 255, 255, 255, 1 }, SDL_Color { 0, 0, 0, 254 },
                                 SDL_Color { 200, 100, 50, 128 }, SDL_Color { 17, 230, 99, 63 } }) {
        SDL_BlitSurface(below, nullptr, viaFill, nullptr);
        SDL_SetRenderDrawColor(raster, dim.r, dim.g, dim.b, dim.a);
        SDL_RenderFillRect(raster, nullptr);
        SDL_RenderFlush(raster);
        layer.Compose(*viaLayer, all, dim);
        int differing = 0;
        for (int y = 0; y < 256; ++y) {
            const auto* a = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(viaFill->pixels) + y * viaFill->pitch);
            const auto* b = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(viaLayer->pixels) + y * viaLayer->pitch);
            for (int x = 0; x < 256; ++x) {
                differing += a[x] != b[x] ? 1 : 0;
            }
        }
        EXPECT_EQ(differing, 0) << "dim alpha " << int(dim.a);
    }
    // Only the rectangle asked for is written.
    SDL_FillRect(viaLayer, nullptr, 0x12345678);
    layer.Compose(*viaLayer, { 10, 20, 5, 5 }, SDL_Color { 0, 0, 0, 128 });
    const auto* row = static_cast<const uint32_t*>(viaLayer->pixels);
    EXPECT_EQ(row[0], 0x12345678u);
    EXPECT_NE(reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(viaLayer->pixels) + 20 * viaLayer->pitch)[10],
              0x12345678u);
    SDL_DestroyRenderer(raster);
    SDL_FreeSurface(below);
    SDL_FreeSurface(viaFill);
    SDL_FreeSurface(viaLayer);
}
