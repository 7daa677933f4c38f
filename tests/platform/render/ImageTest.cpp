/*
 * Takes pixels to PNG and back, through files and through byte vectors in memory, and compares
 * what returns. The fixture has already begun a frame on an offscreen renderer, so each renderer
 * test only draws or requests, ends the frame and then looks at the result. Images store their top
 * row first while drawing counts y upwards, which is why rows are mirrored when a world position
 * is looked up. The last test uses a bare Image without a renderer.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/runtime/Log.h"
#include "tests/platform/render/RenderFixture.h"

namespace {
// Names are fixed, so files stay in the build directory between runs; a test that expects a new
// file removes the old one first.
std::string TempPath(const std::string& name)
{
    return std::string(FRANDLE_BINARY_DIR) + "/render-test-" + name;
}
} // namespace

using ImageTest = RenderFixture;

TEST_F(ImageTest, SavePngWritesAFileOthersCanRead)
{
    renderer.FillRect({ 10, 20, 30, 30 }, Color { 1, 0.5f, 0, 1 });
    renderer.EndFrame();
    const std::string path = TempPath("frame.png");
    std::remove(path.c_str());
    ASSERT_TRUE(renderer.SavePng(path));
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // The loader picks its own pixel layout. RGBA32 puts the bytes in the order R, G, B, A on any
    // machine, as the four-byte indexing below needs.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, WIDTH);
    EXPECT_EQ(rgba->h, HEIGHT);
    // World (25, 35) is image row HEIGHT - 1 - 35.
    const auto* p = static_cast<const uint8_t*>(rgba->pixels) + (HEIGHT - 1 - 35) * rgba->pitch + 25 * 4;
    EXPECT_EQ(p[0], 255);
    // Half of 255 is 127.5, so either rounding is accepted.
    EXPECT_NEAR(p[1], 128, 1);
    EXPECT_EQ(p[2], 0);
    const auto* outside = static_cast<const uint8_t*>(rgba->pixels) + (HEIGHT - 1 - 5) * rgba->pitch + 5 * 4;
    EXPECT_EQ(outside[0], 0);
    SDL_FreeSurface(rgba);
}

TEST_F(ImageTest, EncodeAndDecodeRoundTripInMemory)
{
    Image image(7, 5, Rgba8 { 10, 20, 30, 255 });
    image.SetPixel(6, 4, Rgba8 { 200, 100, 50, 128 });
    auto bytes = image.EncodePng();
    ASSERT_TRUE(bytes.has_value());
    // A PNG signature takes eight bytes with 'P' as the second; more than eight means that data
    // follows it.
    ASSERT_GT(bytes->size(), 8u);
    EXPECT_EQ((*bytes)[1], 'P');
    auto back = Image::Decode(*bytes);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->GetWidth(), 7);
    EXPECT_EQ(back->GetHeight(), 5);
    EXPECT_EQ(back->GetPixels(), image.GetPixels());
}

TEST_F(ImageTest, ScreenshotRequestIsWrittenAtTheEndOfTheFrame)
{
    const std::string path = TempPath("shot.png");
    std::remove(path.c_str());
    int answers = 0;
    bool ok = false;
    // The callback writes to locals by reference; the two counts around EndFrame show that it runs
    // inside that call.
    renderer.RequestScreenshot(path, [&](bool result) { ++answers; ok = result; });
    renderer.FillRect({ 0, 0, 50, 50 }, Color::White());
    EXPECT_EQ(answers, 0);
    renderer.EndFrame();
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(ok);
    auto shot = Image::Load(path);
    ASSERT_TRUE(shot.has_value());
    EXPECT_EQ(shot->GetPixelYUp(10, 10), (Rgba8 { 255, 255, 255, 255 }));
    // Once only: the next frame writes nothing.
    renderer.BeginFrame();
    renderer.EndFrame();
    EXPECT_EQ(answers, 1);
}

TEST_F(ImageTest, UnwritablePathsAndBrokenFilesFailCleanly)
{
    Log::Capture log;
    // Starts as true so that the check fails if the callback is not run at all.
    bool ok = true;
    renderer.RequestScreenshot("/nonexistent-folder/shot.png", [&](bool result) { ok = result; });
    renderer.EndFrame();
    EXPECT_FALSE(ok);
    EXPECT_FALSE(renderer.SavePng("/nonexistent-folder/frame.png"));
    EXPECT_FALSE(Image().SavePng(TempPath("empty.png")));
    EXPECT_FALSE(Image().EncodePng().has_value());
    const std::string broken = TempPath("broken.png");
    {
        std::ofstream out(broken, std::ios::binary);
        out << "\x89PNG\r\n\x1a\n garbage after a real signature";
    }
    EXPECT_FALSE(Image::Load(broken).has_value());
    EXPECT_FALSE(Image::Load(TempPath("missing.png")).has_value());
    EXPECT_FALSE(Image::Decode({ 1, 2, 3 }).has_value());
    EXPECT_FALSE(Image::Decode({ }).has_value());
}

TEST(ImageBasics, PixelsCropAndBounds)
{
    Image image(4, 3);
    image.SetPixel(3, 0, Rgba8 { 1, 2, 3, 4 });
    EXPECT_EQ(image.GetPixel(3, 0), (Rgba8 { 1, 2, 3, 4 }));
    // Row 0 of three rows is row 3 - 1 - 0 = 2 counted from below.
    EXPECT_EQ(image.GetPixelYUp(3, 2), (Rgba8 { 1, 2, 3, 4 }));
    EXPECT_EQ(image.GetPixel(4, 0), Rgba8 { });
    EXPECT_EQ(image.GetPixel(-1, 0), Rgba8 { });
    image.SetPixel(9, 9, Rgba8 { 9, 9, 9, 9 }); // ignored
    // Only columns 2 and 3 exist, so the width of 10 is cut to 2 and pixel 3 moves to 3 - 2 = 1.
    const Image crop = image.Crop(2, 0, 10, 2);
    EXPECT_EQ(crop.GetWidth(), 2);
    EXPECT_EQ(crop.GetHeight(), 2);
    EXPECT_EQ(crop.GetPixel(1, 0), (Rgba8 { 1, 2, 3, 4 }));
    EXPECT_TRUE(image.Crop(10, 10, 5, 5).IsEmpty());
}
