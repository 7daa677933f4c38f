#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/render/Image.h"
#include "platform/render/Renderer.h"

// Starts an offscreen renderer of the given size, without a default font.
inline bool StartHeadless(Renderer& renderer, int width, int height)
{
    RendererOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    return renderer.Init(options);
}

// An offscreen renderer per test; pixels are read back with world coordinates (y up).
class RenderFixture : public ::testing::Test {
protected:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 160;

    void SetUp() override
    {
        RendererOptions options;
        options.headless = true;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.fontPath = FontPath();
        ASSERT_TRUE(renderer.Init(options));
        renderer.BeginFrame(Color::Black());
    }

public:
    static std::string FontPath() { return std::string(FRANDLE_TEST_ASSET_DIR) + "/fonts/DejaVuSans.ttf"; }

protected:
    // Reads the frame back once; then At() samples it.
    const Image& Frame()
    {
        renderer.EndFrame();
        auto image = renderer.ReadPixels();
        EXPECT_TRUE(image.has_value());
        frame = image ? *image : Image();
        return frame;
    }
    Rgba8 At(int x, int y) const { return frame.GetPixelYUp(x, y); }
    static bool IsBlack(Rgba8 p) { return p.r == 0 && p.g == 0 && p.b == 0; }

    Renderer renderer;
    Image frame;
};

// Channel equality within a tolerance, for blended values.
inline ::testing::AssertionResult Near(Rgba8 actual, Rgba8 expected, int tolerance = 2)
{
    auto d = [](int a, int b) { return a > b ? a - b : b - a; };
    if (d(actual.r, expected.r) <= tolerance && d(actual.g, expected.g) <= tolerance && d(actual.b, expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ") want (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ")";
}
