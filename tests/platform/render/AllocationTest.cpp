// Its own program: it replaces the global allocation functions to count them.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/render/Font.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Random.h"

// The replaced operators below take from malloc and give back to free, a matched pair; inlined
// into a test's construction, the compiler sees only operator new meeting free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
std::atomic<long> s_allocations { 0 };
std::atomic<long> s_sdlAllocations { 0 };

// The rasteriser's own allocations, counted on their way to the C library's allocator.
SDL_malloc_func s_sdlMalloc = nullptr;
SDL_calloc_func s_sdlCalloc = nullptr;
SDL_realloc_func s_sdlRealloc = nullptr;
SDL_free_func s_sdlFree = nullptr;
void* SDLCALL CountedMalloc(size_t size)
{
    ++s_sdlAllocations;
    return s_sdlMalloc(size);
}
void* SDLCALL CountedCalloc(size_t count, size_t size)
{
    ++s_sdlAllocations;
    return s_sdlCalloc(count, size);
}
void* SDLCALL CountedRealloc(void* p, size_t size)
{
    ++s_sdlAllocations;
    return s_sdlRealloc(p, size);
}
void SDLCALL ForwardedFree(void* p)
{
    s_sdlFree(p);
}

// Counts the rasteriser's allocations while in scope. The counting functions hand every call to
// the original ones, so memory SDL took before or frees after is in the right hands.
struct CountingSdlAllocations {
    CountingSdlAllocations()
    {
        SDL_GetOriginalMemoryFunctions(&s_sdlMalloc, &s_sdlCalloc, &s_sdlRealloc, &s_sdlFree);
        SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, ForwardedFree);
    }
    ~CountingSdlAllocations() { SDL_SetMemoryFunctions(s_sdlMalloc, s_sdlCalloc, s_sdlRealloc, s_sdlFree); }
};

bool StartHeadless(Renderer& renderer)
{
    RendererOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 320;
    return renderer.Init(options);
}
} // namespace

void* operator new(std::size_t size)
{
    ++s_allocations;
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

void DrawScene(Renderer& renderer, Font& font, const ParticleEmitter& particles)
{
    RoundedRectStyle style;
    style.radius = 12;
    style.borderWidth = 2;
    style.hasShadow = true;
    renderer.BeginFrame(Color::Black());
    renderer.PushClipRect({ 0, 0, 300, 300 });
    for (int i = 0; i < 50; ++i) {
        renderer.DrawRoundedRect({ float(i * 5), float(i * 3), 60, 60 }, style, Color::FromRgb(0x2A9D8F),
                                 Affine2D::Rotation(float(i)));
        renderer.DrawTextRun(font, 18, "Score 1024 \xE2\x82\xAC", { 10, float(i * 5) }, Color::White());
    }
    const Vector2 icon[3] = { { 10, 10 }, { 10, 40 }, { 35, 25 } };
    renderer.FillPolygon(icon, Color::White());
    renderer.DrawPolyline(icon, 3, Color::White(), { }, true);
    renderer.DrawRing({ 100, 100 }, 20, 4, Color::White());
    renderer.DrawLine({ 0, 0 }, { 100, 80 }, 2, Color::White(), { }, LineCap::Round);
    particles.Draw(renderer);
    renderer.PopClipRect();
    renderer.EndFrame();
    renderer.Present();
}

} // namespace

TEST(RenderAllocation, SteadyFramesDoNotAllocate)
{
    Renderer renderer;
    RendererOptions options;
    options.headless = true;
    options.width = 320;
    options.height = 320;
    options.fontPath = std::string(FRANDLE_TEST_ASSET_DIR) + "/fonts/DejaVuSans.ttf";
    ASSERT_TRUE(renderer.Init(options));
    ASSERT_NE(renderer.GetDefaultFont(), nullptr);
    Random::Seed(3);
    ParticleEmitter particles(ParticleSettings::ComboBurst().Scaled(0.3f));
    particles.SetPosition({ 150, 150 });
    particles.Play();
    const long start = s_allocations.load();
    // Warm-up frames fill the glyph cache and grow the reusable buffers to their size.
    for (int i = 0; i < 3; ++i) {
        DrawScene(renderer, *renderer.GetDefaultFont(), particles);
    }
    const long before = s_allocations.load();
    EXPECT_GT(before, start) << "the counter sees the warm-up's allocations";
    for (int i = 0; i < 5; ++i) {
        particles.Simulate(1 / 60.f);
        DrawScene(renderer, *renderer.GetDefaultFont(), particles);
    }
    EXPECT_EQ(s_allocations.load() - before, 0);
}

// Opaque shapes too large to keep as pictures are drawn as triangles every frame. The rasteriser
// fills a rectangle among untextured triangles blended and leaves blending on for the rest of the
// call, which sends each opaque triangle after it through a scratch surface of its own.
TEST(RenderAllocation, OpaqueTrianglesDrawnEveryFrameDoNotAllocateInTheRasteriser)
{
    CountingSdlAllocations counting;
    Renderer renderer;
    ASSERT_TRUE(StartHeadless(renderer));
    RoundedRectStyle style;
    style.radius = 40;
    auto frame = [&](int i) {
        renderer.BeginFrame(Color::Black());
        // Larger than any picture is made for, and a new colour each frame, so redrawn each time.
        renderer.DrawRoundedRect({ -200, -200, 720, 700 }, style, i % 2 ? Color::FromRgb(0x2A9D8F) : Color::FromRgb(0xE9C46A));
        renderer.EndFrame();
        renderer.Present();
    };
    for (int i = 0; i < 3; ++i) {
        frame(i);
    }
    const long before = s_sdlAllocations.load();
    for (int i = 3; i < 8; ++i) {
        frame(i);
    }
    EXPECT_EQ(s_sdlAllocations.load() - before, 0);
}

// A stretched texture seen again is copied from its picture. Frames of an animation that stretch
// textures to a new size each pass through, and must not push out the picture of a stretch that
// is away for a while: painting it again makes a texture, which allocates.
TEST(RenderAllocation, AStretchThatComesBackKeepsItsPicture)
{
    CountingSdlAllocations counting;
    Renderer renderer;
    ASSERT_TRUE(StartHeadless(renderer));
    std::vector<uint8_t> texels(16 * 16 * 4);
    for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = uint8_t(i * 7);
    }
    const std::shared_ptr<Texture> texture = renderer.CreateTexture(16, 16, texels);
    ASSERT_NE(texture, nullptr);
    auto frame = [&](bool held, float passing) {
        renderer.BeginFrame(Color::Black());
        if (held) {
            renderer.DrawTexture(*texture, { 20, 20, 90, 70 });
        }
        if (passing > 0) {
            renderer.DrawTexture(*texture, { 150, 150, passing, passing });
        }
        renderer.EndFrame();
        renderer.Present();
    };
    for (int i = 0; i < 3; ++i) {
        frame(true, 0);
    }
    for (int i = 0; i < 300; ++i) {
        frame(false, 10.f + float(i % 140));
    }
    frame(false, 0);
    const long before = s_sdlAllocations.load();
    // A stretch met anew is painted the second frame in a row it is seen.
    frame(true, 0);
    frame(true, 0);
    EXPECT_EQ(s_sdlAllocations.load() - before, 0) << "the held stretch was painted again";
}

// A popup panel scaling in is copied from its picture stretched, and near full size it reaches
// past the output. The rasteriser would stretch the whole copy into a scratch surface of its size
// first, every frame; cut to the output, it stretches straight onto it.
TEST(RenderAllocation, AStretchedCopyReachingPastTheOutputNeedsNoScratch)
{
    CountingSdlAllocations counting;
    Renderer renderer;
    ASSERT_TRUE(StartHeadless(renderer));
    RoundedRectStyle style;
    style.radius = 16;
    style.hasShadow = true;
    style.shadow = Shadow { { 0, -6 }, 10, 0, Color { 0, 0, 0, 0.4f } };
    const Rect panel { -140, -100, 280, 200 };
    long during = 0;
    for (int frame = 0; frame < 16; ++frame) {
        const float scale = 1.f + 0.012f * float(frame);
        const long before = s_sdlAllocations.load();
        renderer.BeginFrame(Color::Black());
        renderer.DrawRoundedRect(panel, style, Color::FromRgb(0xF4F1E8), { scale, 0, 0, scale, 160, 160 });
        renderer.EndFrame();
        renderer.Present();
        // The first frames paint the picture the later ones stretch.
        during += frame >= 4 ? s_sdlAllocations.load() - before : 0;
    }
    EXPECT_EQ(during, 0) << "stretched copies went through scratch surfaces";
}
