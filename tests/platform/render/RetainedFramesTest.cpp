// A frame redrawn only where it changed must hold, bit for bit, what drawing it whole holds.
#include <gtest/gtest.h>

#include <optional>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

namespace {

// Both renderers open at this size and the backdrop fills it, so whole frames can be compared
// pixel by pixel.
constexpr int W = 200;
constexpr int H = 160;

bool Open(Renderer& r)
{
    RendererOptions options;
    options.headless = true;
    options.width = W;
    options.height = H;
    return r.Init(options);
}

// A backdrop gradient (kept as a single stretched column or row) under a small moving square.
void Draw(Renderer& r, const QuadColors& backdrop, float squareX)
{
    r.BeginFrame(Color::Black());
    r.FillRect({ 0, 0, float(W), float(H) }, backdrop);
    r.FillRect({ squareX, 50, 24, 24 }, Color { 0.9f, 0.6f, 0.2f, 1 });
    r.EndFrame();
}

} // namespace

TEST(RetainedFrames, AGradientRedrawnInPartMatchesItDrawnWhole)
{
    const struct {
        const char* name;
        QuadColors backdrop;
    } cases[] = {
        { "vertical", QuadColors::Vertical(Color { 0.05f, 0.05f, 0.2f, 1 }, Color { 0.4f, 0.1f, 0.3f, 1 }) },
        { "horizontal", QuadColors::Horizontal(Color { 0.05f, 0.3f, 0.2f, 1 }, Color { 0.8f, 0.7f, 0.1f, 1 }) },
        { "corners", QuadColors { Color { 0.1f, 0.1f, 0.1f, 1 }, Color { 0.9f, 0.2f, 0.2f, 1 }, Color { 0.2f, 0.9f, 0.2f, 1 },
                                  Color { 0.2f, 0.2f, 0.9f, 1 } } },
    };
    for (const auto& c : cases) {
        // One renderer lives through all five frames of a case, so each frame after the first has
        // an earlier one to build on.
        Renderer retained;
        ASSERT_TRUE(Open(retained));
        // The repeated 20 is a frame where nothing changes. From 20 to 60 the 24-wide square
        // leaves its old place entirely (20 to 44, then 60 to 84), while from 60 to 61 old and new
        // overlap in all but one column.
        for (const float x : { 20.f, 20.f, 60.f, 61.f, 150.f }) {
            Draw(retained, c.backdrop, x);
            const std::optional<Image> shown = retained.ReadPixels();
            retained.Present();
            // A renderer with no earlier frame has nothing to reuse, so its picture serves as the
            // reference.
            Renderer fresh;
            ASSERT_TRUE(Open(fresh));
            Draw(fresh, c.backdrop, x);
            const std::optional<Image> whole = fresh.ReadPixels();
            ASSERT_TRUE(shown && whole);
            EXPECT_TRUE(shown->GetPixels() == whole->GetPixels()) << c.name << " with the square at " << x;
        }
    }
}
