// Copies made straight onto the output must put there, bit for bit, what the rasteriser would: a
// faded picture what its own copy of the whole picture puts there (the same blend, the same texels
// when stretched, the same pixels when cut to a clip or to the output's edge), a stretched texture
// what its textured triangles put there.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/render/DirectCopy.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

constexpr int W = 160;
constexpr int H = 120;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

// An output with a rasteriser on it, filled with the same noise each time it is reset.
struct Output {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> surface { SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888) };
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer { SDL_CreateSoftwareRenderer(surface.get()) };

    void Reset()
    {
        std::mt19937 noise(7);
        auto* pixels = static_cast<uint32_t*>(surface->pixels);
        for (int i = 0; i < W * H; ++i) {
            pixels[i] = uint32_t(noise());
        }
    }
    std::vector<uint32_t> Pixels() const
    {
        const auto* p = static_cast<const uint32_t*>(surface->pixels);
        return { p, p + W * H };
    }
};

// A picture of noise with every alpha in it, made as pictures are: a render target.
std::unique_ptr<SDL_Texture, TextureDeleter> Picture(SDL_Renderer* renderer, int width, int height)
{
    std::unique_ptr<SDL_Texture, TextureDeleter> picture(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    std::mt19937 noise(uint32_t(width * 1000 + height));
    std::vector<uint32_t> texels(size_t(width) * size_t(height));
    for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = uint32_t(noise());
        if (i % 5 == 0) {
            texels[i] |= 0xFF000000u; // opaque texels take another turn in the blend
        } else if (i % 7 == 0) {
            texels[i] &= 0x00FFFFFFu;
        }
    }
    SDL_UpdateTexture(picture.get(), nullptr, texels.data(), width * 4);
    SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    return picture;
}

struct Case {
    const char* name;
    int pictureWidth, pictureHeight;
    SDL_Rect src, dst;
    uint8_t alpha;
};

} // namespace

TEST(DirectCopyTest, AFadedPictureIsWhatTheRasterisersCopyDraws)
{
    const Case cases[] = {
        { "own size", 50, 40, { 0, 0, 50, 40 }, { 30, 20, 50, 40 }, 128 },
        { "barely there", 50, 40, { 0, 0, 50, 40 }, { 30, 20, 50, 40 }, 1 },
        { "nearly whole", 50, 40, { 0, 0, 50, 40 }, { 30, 20, 50, 40 }, 254 },
        { "part of the picture", 64, 64, { 9, 13, 31, 27 }, { 5, 70, 31, 27 }, 77 },
        { "grown", 37, 23, { 0, 0, 37, 23 }, { 11, 9, 95, 61 }, 200 },
        { "shrunk", 90, 61, { 0, 0, 90, 61 }, { 40, 30, 37, 23 }, 99 },
        { "stretched across only", 20, 30, { 0, 0, 20, 30 }, { 3, 4, 130, 30 }, 160 },
        { "wider than a strip", 300, 100, { 0, 0, 300, 100 }, { 0, 0, W, H }, 42 },
    };
    for (const Case& c : cases) {
        Output sdl, mine;
        ASSERT_TRUE(sdl.renderer && mine.renderer);
        auto sdlPicture = Picture(sdl.renderer.get(), c.pictureWidth, c.pictureHeight);
        auto myPicture = Picture(mine.renderer.get(), c.pictureWidth, c.pictureHeight);
        sdl.Reset();
        mine.Reset();
        SDL_SetTextureAlphaMod(sdlPicture.get(), c.alpha);
        SDL_RenderCopy(sdl.renderer.get(), sdlPicture.get(), &c.src, &c.dst);
        SDL_RenderFlush(sdl.renderer.get());
        DirectCopy direct;
        direct.SetOutput(mine.surface.get());
        ASSERT_TRUE(direct.TryFaded(mine.renderer.get(), myPicture.get(), c.src, c.dst, nullptr, SDL_BLENDMODE_BLEND, { 255, 255, 255, c.alpha }))
            << c.name;
        EXPECT_EQ(mine.Pixels(), sdl.Pixels()) << c.name;
    }
}

// Retained drawing redraws a changed spot by replaying every call over it, cut to it. A stretched
// copy cut that way must put there what the whole copy does, or the spot shows a seam.
TEST(DirectCopyTest, ACopyCutToAClipOrTheEdgeLandsOnTheWholeCopysPixels)
{
    const SDL_Rect src { 0, 0, 37, 23 };
    const SDL_Rect clips[] = { { 20, 15, 33, 17 }, { 0, 0, 1, 1 }, { 60, 0, 100, 120 } };
    for (const SDL_Rect dst : { SDL_Rect { 11, 9, 95, 61 }, SDL_Rect { -30, 80, 120, 70 } }) {
        // The whole copy, by the rasteriser, onto an output big enough to hold all of it.
        Output whole;
        auto picture = Picture(whole.renderer.get(), 37, 23);
        whole.Reset();
        SDL_SetTextureAlphaMod(picture.get(), 90);
        SDL_RenderCopy(whole.renderer.get(), picture.get(), &src, &dst);
        SDL_RenderFlush(whole.renderer.get());
        const std::vector<uint32_t> expected = whole.Pixels();
        for (const SDL_Rect& clip : clips) {
            Output cut;
            auto myPicture = Picture(cut.renderer.get(), 37, 23);
            cut.Reset();
            const std::vector<uint32_t> before = cut.Pixels();
            DirectCopy direct;
            direct.SetOutput(cut.surface.get());
            ASSERT_TRUE(direct.TryFaded(cut.renderer.get(), myPicture.get(), src, dst, &clip, SDL_BLENDMODE_BLEND, { 255, 255, 255, 90 }));
            const std::vector<uint32_t> got = cut.Pixels();
            int wrong = 0;
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    const bool inside = x >= clip.x && x < clip.x + clip.w && y >= clip.y && y < clip.y + clip.h;
                    const size_t i = size_t(y) * W + size_t(x);
                    wrong += got[i] != (inside ? expected[i] : before[i]) ? 1 : 0;
                }
            }
            EXPECT_EQ(wrong, 0) << "clip " << clip.x << "," << clip.y << " " << clip.w << "x" << clip.h << ", copy at " << dst.x;
        }
    }
}

// What it does not do, it leaves to the rasteriser untouched: the caller copies the usual way.
TEST(DirectCopyTest, LeavesOtherCopiesToTheRasteriser)
{
    Output out;
    auto picture = Picture(out.renderer.get(), 20, 20);
    std::unique_ptr<SDL_Texture, TextureDeleter> still(
        SDL_CreateTexture(out.renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 20, 20));
    const SDL_Rect src { 0, 0, 20, 20 }, dst { 5, 5, 20, 20 };
    DirectCopy direct;
    EXPECT_FALSE(direct.TryFaded(out.renderer.get(), picture.get(), src, dst, nullptr, SDL_BLENDMODE_BLEND, { 255, 255, 255, 100 }))
        << "without an output";
    direct.SetOutput(out.surface.get());
    out.Reset();
    const std::vector<uint32_t> before = out.Pixels();
    struct Refused {
        const char* why;
        SDL_Texture* texture;
        SDL_BlendMode blend;
        SDL_Color color;
    };
    const Refused refused[] = {
        { "unfaded", picture.get(), SDL_BLENDMODE_BLEND, { 255, 255, 255, 255 } },
        { "tinted", picture.get(), SDL_BLENDMODE_BLEND, { 255, 128, 255, 100 } },
        { "unblended", picture.get(), SDL_BLENDMODE_NONE, { 255, 255, 255, 100 } },
        { "not a render target", still.get(), SDL_BLENDMODE_BLEND, { 255, 255, 255, 100 } },
    };
    for (const Refused& r : refused) {
        EXPECT_FALSE(direct.TryFaded(out.renderer.get(), r.texture, src, dst, nullptr, r.blend, r.color)) << r.why;
    }
    // Painting into another picture: the output is not the target.
    auto other = Picture(out.renderer.get(), 30, 30);
    SDL_SetRenderTarget(out.renderer.get(), other.get());
    EXPECT_FALSE(direct.TryFaded(out.renderer.get(), picture.get(), src, dst, nullptr, SDL_BLENDMODE_BLEND, { 255, 255, 255, 100 }))
        << "while a picture is the target";
    SDL_SetRenderTarget(out.renderer.get(), nullptr);
    EXPECT_EQ(out.Pixels(), before);
}

// A texture stretched to a new size every frame (a tile popping) is drawn from its texels, never
// painted as a picture; each frame must be the one its textured triangles draw.
TEST(DirectCopyTest, AStretchChangingEveryFrameIsWhatItsTrianglesDraw)
{
    Renderer renderer;
    ASSERT_TRUE(StartHeadless(renderer, W, H));
    std::mt19937 noise(11);
    auto make = [&](int width, int height) {
        std::vector<uint8_t> texels(size_t(width) * size_t(height) * 4);
        for (size_t i = 0; i < texels.size(); ++i) {
            texels[i] = uint8_t(noise());
        }
        for (size_t i = 3; i < texels.size(); i += 8) {
            texels[i] = 255; // opaque texels take another turn in the blend
        }
        return renderer.CreateTexture(width, height, texels);
    };
    // An even side puts some pixel centres exactly between two texels, where rounding decides.
    const std::shared_ptr<Texture> textures[] = { make(37, 23), make(32, 32) };
    const Color tints[] = { Color::White(), Color { 0.9f, 0.5f, 0.2f, 0.7f } };
    std::shared_ptr<Texture> texture;
    auto draw = [&](bool triangles, float size, Color tint, const UvRect& uv) {
        renderer.SetReferencePath(triangles);
        renderer.BeginFrame(Color { 0.1f, 0.2f, 0.3f, 1 });
        renderer.FillRect({ 0, 0, float(W), float(H / 2) }, Color { 0.8f, 0.7f, 0.1f, 1 });
        // Past the output's left edge too, which cuts it.
        renderer.DrawTexture(*texture, { 60 - size, 20, size * 1.6f, size }, uv, tint);
        renderer.EndFrame();
        if (!triangles) {
            EXPECT_EQ(renderer.GetDrawCallCount(), 0) << "the stretch went through triangles at size " << size;
        }
        std::optional<Image> frame = renderer.ReadPixels();
        renderer.Present();
        renderer.SetReferencePath(false);
        return frame;
    };
    int frames = 0;
    for (const std::shared_ptr<Texture>& t : textures) {
        ASSERT_NE(t, nullptr);
        texture = t;
        const float w = float(t->GetWidth()), h = float(t->GetHeight());
        const UvRect whole { 0, 0, 1, 1 };
        const UvRect part { 5 / w, 3 / h, (w - 7) / w, (h - 3) / h };
        for (const Color& tint : tints) {
            for (const UvRect& uv : { whole, part }) {
                for (float size = 12; size < 90; size += 6) {
                    const std::optional<Image> direct = draw(false, size, tint, uv);
                    const std::optional<Image> triangles = draw(true, size, tint, uv);
                    ASSERT_TRUE(direct && triangles);
                    EXPECT_EQ(direct->GetPixels(), triangles->GetPixels())
                        << w << "x" << h << " at size " << size << ", tint alpha " << tint.a;
                    ++frames;
                }
            }
        }
    }
    EXPECT_GT(frames, 100);
}
