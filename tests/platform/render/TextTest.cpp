#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/render/Font.h"
#include "platform/render/Utf8.h"
#include "platform/runtime/Log.h"
#include "tests/platform/render/RenderFixture.h"

namespace {

struct InkBox {
    int count { 0 };
    int x0 { 1 << 30 }, y0 { 1 << 30 }, x1 { -1 }, y1 { -1 };
};

InkBox FindInk(const Image& image)
{
    InkBox box;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const Rgba8 p = image.GetPixelYUp(x, y);
            if (p.r > 0 || p.g > 0 || p.b > 0) {
                ++box.count;
                box.x0 = std::min(box.x0, x);
                box.x1 = std::max(box.x1, x);
                box.y0 = std::min(box.y0, y);
                box.y1 = std::max(box.y1, y);
            }
        }
    }
    return box;
}

} // namespace

using TextTest = RenderFixture;

TEST_F(TextTest, TextInksInsideItsMeasuredBox)
{
    Font* font = renderer.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    const std::string text = "Hello, Frandle";
    const float size = 24;
    const TextExtent extent = font->Measure(text, size);
    EXPECT_GT(extent.width, 100);
    EXPECT_GT(extent.ascent, 15);
    EXPECT_GT(extent.descent, 3);
    EXPECT_GE(extent.lineHeight, extent.ascent + extent.descent);
    const Vector2 origin { 20, 80 };
    const float advance = renderer.DrawTextRun(*font, size, text, origin, Color::White());
    EXPECT_FLOAT_EQ(advance, extent.width) << "drawing lays out exactly as measuring";
    const InkBox ink = FindInk(Frame());
    EXPECT_GT(ink.count, 200);
    EXPECT_GE(ink.x0, int(origin.x) - 2);
    EXPECT_LE(ink.x1, int(origin.x + extent.width) + 2);
    EXPECT_GE(ink.y0, int(origin.y - extent.descent) - 2);
    EXPECT_LE(ink.y1, int(origin.y + extent.ascent) + 2);
    // The comma descends below the baseline; the capitals reach well above it.
    EXPECT_LT(ink.y0, int(origin.y));
    EXPECT_GT(ink.y1, int(origin.y + extent.ascent * 0.6f));
}

TEST_F(TextTest, ColourAndAlphaTintTheGlyphs)
{
    Font* font = renderer.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    renderer.DrawTextRun(*font, 60, "I", { 20, 40 }, Color { 1, 0, 0, 1 });
    renderer.DrawTextRun(*font, 60, "I", { 120, 40 }, Color { 0, 1, 0, 0.5f });
    Frame();
    // The middle of the stem of a capital I is fully covered.
    const float stem = 20 + font->GetGlyph(U'I', 60).minX + 3;
    EXPECT_TRUE(Near(At(int(stem), 60), Rgba8 { 255, 0, 0, 255 }, 8));
    EXPECT_TRUE(Near(At(int(stem) + 100, 60), Rgba8 { 0, 128, 0, 255 }, 8));
}

// The rasteriser rebuilds a texture's blit mapping (an allocation) whenever its copies go from
// tinted to white or back, so white and tinted text must not draw from the same page.
TEST_F(TextTest, WhiteAndTintedTextDrawFromPagesOfTheirOwn)
{
    Font* font = renderer.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    renderer.DrawTextRun(*font, 60, "I", { 20, 40 }, Color::White());
    renderer.DrawTextRun(*font, 60, "I", { 95, 40 }, Color { 0, 0, 1, 1 });
    renderer.DrawTextRun(*font, 60, "I", { 170, 40 }, Color { 1, 1, 1, 0.5f });
    Frame();
    const float stem = font->GetGlyph(U'I', 60).minX + 3;
    EXPECT_TRUE(Near(At(int(20 + stem), 60), Rgba8 { 255, 255, 255, 255 }, 8));
    EXPECT_TRUE(Near(At(int(95 + stem), 60), Rgba8 { 0, 0, 255, 255 }, 8));
    EXPECT_TRUE(Near(At(int(170 + stem), 60), Rgba8 { 128, 128, 128, 255 }, 8));

    GlyphCache& cache = renderer.GetGlyphCache();
    EXPECT_EQ(cache.GetStats().pages, 2) << "one page for white text, one for tinted";
    EXPECT_EQ(cache.GetStats().glyphs, 2) << "white text faded by its alpha stays white";
    const int rasterised = cache.GetStats().rasterised;
    const GlyphCache::Entry* white = cache.Get(*font, 60, U'I', false);
    ASSERT_NE(white, nullptr);
    Texture* whitePage = white->page;
    const GlyphCache::Entry* tinted = cache.Get(*font, 60, U'I', true);
    ASSERT_NE(tinted, nullptr);
    EXPECT_NE(tinted->page, whitePage);
    EXPECT_EQ(cache.GetStats().rasterised, rasterised) << "both were kept";
}

// A glyph larger than an atlas page gets a page that holds it, also when the atlas is full of
// smaller pages.
TEST(TextAtlas, AGlyphLargerThanAPageIsStillDrawn)
{
    for (const int pageLimit : { GlyphCache::DEFAULT_PAGES, 1 }) {
        Renderer renderer;
        RendererOptions options;
        options.headless = true;
        options.width = 200;
        options.height = 300;
        options.fontPath = RenderFixture::FontPath();
        ASSERT_TRUE(renderer.Init(options));
        Font* font = renderer.GetDefaultFont();
        ASSERT_NE(font, nullptr);
        renderer.GetGlyphCache().SetPageLimit(pageLimit);
        renderer.BeginFrame(Color::Black());
        renderer.DrawTextRun(*font, 20, "small", { 10, 280 }, Color::White());
        renderer.EndFrame();
        renderer.Present();
        renderer.BeginFrame(Color::Black());
        renderer.DrawTextRun(*font, 420, "I", { 40, 5 }, Color::White());
        renderer.EndFrame();
        const std::optional<Image> frame = renderer.ReadPixels();
        ASSERT_TRUE(frame.has_value());
        EXPECT_GT(FindInk(*frame).count, 3000) << "page limit " << pageLimit;
        EXPECT_LE(renderer.GetGlyphCache().GetStats().pages, pageLimit) << "page limit " << pageLimit;
    }
}

TEST_F(TextTest, GlyphCacheReusesItsEntries)
{
    Font* font = renderer.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    renderer.DrawTextRun(*font, 20, "abcabc", { 10, 50 }, Color::White());
    const GlyphCache::Stats first = renderer.GetGlyphCache().GetStats();
    EXPECT_EQ(first.glyphs, 3);
    EXPECT_EQ(first.pages, 1);
    for (int frame = 0; frame < 3; ++frame) {
        renderer.BeginFrame();
        renderer.DrawTextRun(*font, 20, "cab", { 10, 50 }, Color::White());
        renderer.DrawTextRun(*font, 20.3f, "abc", { 10, 80 }, Color::White()); // the same whole-pixel bucket
        renderer.EndFrame();
    }
    const GlyphCache::Stats later = renderer.GetGlyphCache().GetStats();
    EXPECT_EQ(later.glyphs, first.glyphs);
    EXPECT_EQ(later.rasterised, first.rasterised);
    EXPECT_EQ(later.pages, first.pages);
    renderer.DrawTextRun(*font, 30, "a", { 10, 50 }, Color::White());
    EXPECT_EQ(renderer.GetGlyphCache().GetStats().glyphs, 4) << "another size is another entry";
}

TEST_F(TextTest, ScaledTextIsRasterisedAtItsScreenSize)
{
    Font* font = renderer.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    renderer.DrawTextRun(*font, 20, "H", { 0, 0 }, Color::White(), Affine2D::Translation(20, 20) * Affine2D::Scale(3, 3));
    const InkBox ink = FindInk(Frame());
    const GlyphMetrics h60 = font->GetGlyph(U'H', 60);
    // Drawn from a 60-pixel glyph, so its ink is the 60-pixel glyph's size rather than a blown-up 20.
    EXPECT_NEAR(ink.y1 - ink.y0 + 1, h60.maxY - h60.minY, 3);
    EXPECT_NEAR(ink.x1 - ink.x0 + 1, h60.maxX - h60.minX, 4);
}

TEST_F(TextTest, RunsAddUpAndEmptyTextIsZero)
{
    Font* font = renderer.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->MeasureRun("", 20), 0);
    const float a = font->MeasureRun("AV", 32);
    const float parts = font->MeasureRun("A", 32) + font->MeasureRun("V", 32) + font->GetKerning(U'A', U'V', 32);
    EXPECT_FLOAT_EQ(a, parts);
    EXPECT_GT(font->MeasureRun("Wide", 40), font->MeasureRun("Wide", 20));
    EXPECT_EQ(font->MeasureRun("\n\t", 20), 0) << "control characters take no room";
    EXPECT_EQ(Font::PixelSizeBucket(19.6f), 20);
    EXPECT_EQ(Font::PixelSizeBucket(0.2f), Font::MIN_PIXEL_SIZE);
    EXPECT_EQ(Font::PixelSizeBucket(1e9f), Font::MAX_PIXEL_SIZE);
    EXPECT_EQ(Font::PixelSizeBucket(std::nanf("")), Font::MIN_PIXEL_SIZE);
}

TEST_F(TextTest, BrokenUtf8AndMissingGlyphsStillDraw)
{
    Font* font = renderer.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    const std::string broken = "ok\xC3\x28\xF0\x9F\x98"; // a bad continuation and a truncated emoji
    const float w = renderer.DrawTextRun(*font, 20, broken, { 10, 80 }, Color::White());
    EXPECT_GT(w, font->MeasureRun("ok", 20));
    EXPECT_FLOAT_EQ(w, font->MeasureRun(broken, 20));
    EXPECT_GT(FindInk(Frame()).count, 20);
}

TEST_F(TextTest, FullAtlasIsRefilledNotGrownForever)
{
    Font* font = renderer.GetDefaultFont();
    ASSERT_NE(font, nullptr);
    renderer.GetGlyphCache().SetPageLimit(1);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (char c : letters) {
        renderer.DrawTextRun(*font, 300, std::string(1, c), { 0, 0 }, Color::White());
    }
    const GlyphCache::Stats stats = renderer.GetGlyphCache().GetStats();
    EXPECT_EQ(stats.pages, 1);
    EXPECT_GE(stats.flushes, 1);
    EXPECT_LT(stats.glyphs, int(letters.size())) << "the refill dropped the older glyphs";
    // Text still draws correctly after a refill.
    renderer.BeginFrame();
    renderer.DrawTextRun(*font, 40, "Ok", { 20, 40 }, Color::White());
    EXPECT_GT(FindInk(Frame()).count, 100);
}

TEST(FontLoading, MissingOrBrokenFilesAnswerNone)
{
    Log::Capture log;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf"), nullptr);
    const std::string garbage = std::string(FRANDLE_BINARY_DIR) + "/not-a-font.ttf";
    {
        std::ofstream out(garbage, std::ios::binary);
        out << "this is not a font file at all";
    }
    EXPECT_EQ(Font::Load(garbage), nullptr);
    EXPECT_TRUE(log.Contains("font"));
    auto a = Font::Load(std::string(FRANDLE_TEST_ASSET_DIR) + "/fonts/DejaVuSans.ttf");
    auto b = Font::Load(std::string(FRANDLE_TEST_ASSET_DIR) + "/fonts/DejaVuSans-Bold.ttf");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->GetId(), b->GetId());
    EXPECT_GT(b->MeasureRun("Bold", 30), a->MeasureRun("Bold", 30) - 0.5f);
}

// A renderer whose regular font is random bytes or missing still draws its text, with the other
// packaged face, and says so once; with no usable fallback either it answers none rather than crash.
TEST(FontLoading, BrokenOrMissingFontFallsBackToTheSecondFace)
{
    const std::string dir = std::string(FRANDLE_BINARY_DIR) + "/test-data/font-fallback";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string randomBytes = dir + "/random.ttf";
    {
        std::mt19937 random(99);
        std::ofstream out(randomBytes, std::ios::binary);
        for (int i = 0; i < 4096; ++i) {
            out.put(static_cast<char>(random() % 256));
        }
    }
    const std::string bold = std::string(FRANDLE_TEST_ASSET_DIR) + "/fonts/DejaVuSans-Bold.ttf";
    for (const std::string& broken : { randomBytes, dir + "/missing.ttf" }) {
        Log::Capture log;
        Renderer renderer;
        RendererOptions options;
        options.headless = true;
        options.width = 200;
        options.height = 100;
        options.fontPath = broken;
        options.fallbackFontPath = bold;
        ASSERT_TRUE(renderer.Init(options));
        ASSERT_NE(renderer.GetDefaultFont(), nullptr) << broken;
        EXPECT_EQ(renderer.GetDefaultFont()->GetPath(), bold);
        EXPECT_EQ(log.Count(), 1) << log.Text();
        EXPECT_TRUE(log.Contains(broken) && log.Contains(bold)) << log.Text();

        renderer.BeginFrame(Color::Black());
        renderer.DrawTextRun(*renderer.GetDefaultFont(), 40, "Label", { 20, 30 }, Color::White());
        renderer.EndFrame();
        auto frame = renderer.ReadPixels();
        ASSERT_TRUE(frame);
        const InkBox ink = FindInk(*frame);
        EXPECT_GT(ink.count, 200) << broken;
        EXPECT_GE(ink.x0, 18);
        EXPECT_GE(ink.y0, 20);
        renderer.Shutdown();
    }
    Log::Capture log;
    EXPECT_EQ(Font::LoadWithFallback(randomBytes, dir + "/missing.ttf"), nullptr);
    EXPECT_TRUE(log.Contains("text will not draw")) << log.Text();
    std::filesystem::remove_all(dir);
}

TEST(Utf8Decoding, DecodesAndReplaces)
{
    struct Case {
        std::string text;
        std::u32string expected;
    };
    const Case cases[] = {
        { "abc", U"abc" },
        { "\xC3\xA9", U"\u00E9" },
        { "\xE2\x82\xAC", U"\u20AC" },
        { "\xF0\x9F\x98\x80", U"\U0001F600" },
        { "\xC3", U"\uFFFD" },                    // truncated
        { "\xC3\x28", U"\uFFFD(" },               // bad continuation
        { "\xC0\xAF", U"\uFFFD\uFFFD" },          // overlong
        { "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD" }, // surrogate
        { "\xFF", U"\uFFFD" },
    };
    for (const Case& c : cases) {
        std::u32string got;
        for (size_t pos = 0; pos < c.text.size();) {
            got.push_back(Utf8::Next(c.text, pos));
        }
        EXPECT_EQ(got, c.expected) << c.text;
        EXPECT_EQ(Utf8::Length(c.text), c.expected.size());
        std::string back;
        for (char32_t cp : c.expected) {
            Utf8::Append(back, cp);
        }
        size_t pos = 0;
        EXPECT_EQ(Utf8::Next(back, pos), c.expected[0]);
    }
}

// A label animated through many sizes keeps a handful of faces open, and a size measured, left for
// dozens of others and measured again answers as it first did, drawing the same ink.
TEST_F(TextTest, ManySizesShareAFewOpenFaces)
{
    Font& font = *renderer.GetDefaultFont();
    const std::string text = "Level 7 AVATAR";
    const float first = font.MeasureRun(text, 20);
    const TextExtent firstExtent = font.Measure(text, 33);
    for (int size = 1; size <= 85; ++size) {
        font.MeasureRun(text, float(size));
        renderer.DrawTextRun(font, float(size), "Ag", { 5, 5 }, Color::White());
    }
    EXPECT_LE(font.GetOpenFaceCount(), Font::MAX_OPEN_FACES);
    EXPECT_EQ(font.MeasureRun(text, 20), first);
    EXPECT_EQ(font.Measure(text, 33).width, firstExtent.width);
    EXPECT_EQ(font.Measure(text, 33).ascent, firstExtent.ascent);

    renderer.BeginFrame(Color::Black());
    renderer.DrawTextRun(font, 40, "Ag", { 10, 60 }, Color::White());
    const InkBox before = FindInk(Frame());
    renderer.GetGlyphCache().Clear();
    for (int size = 50; size <= 60; ++size) {
        font.MeasureRun(text, float(size));
    }
    renderer.BeginFrame(Color::Black());
    renderer.DrawTextRun(font, 40, "Ag", { 10, 60 }, Color::White());
    const InkBox after = FindInk(Frame());
    EXPECT_EQ(after.count, before.count);
    EXPECT_EQ(after.x0, before.x0);
    EXPECT_EQ(after.y1, before.y1);
}

// A glyph rasterised mid-frame lands in atlas room the frame's other text does not sample, so the
// frame stays retained; a refilled atlas rewrites room that earlier frames sampled. Either way the
// second frame looks as it does drawn on its own by a fresh renderer.
TEST_F(TextTest, GlyphsAddedMidFrameDrawAsOnAFreshRenderer)
{
    struct Case {
        const char* name;
        int pageLimit;
        float newSize;
        const char* newText;
    };
    // One page holds a handful of 200 px glyphs: the second case refills it mid-frame, over the
    // room the first "Ab" of the same frame (and of the frames before) samples.
    const Case cases[] = { { "fresh room", 16, 30, "Xyz" }, { "refilled atlas", 1, 200, "QWERTYUIOPKM" } };
    for (const Case& c : cases) {
        auto drawSecond = [&](Renderer& r) {
            r.DrawTextRun(*r.GetDefaultFont(), 30, "Ab", { 10, 20 }, Color::White());
            r.DrawTextRun(*r.GetDefaultFont(), c.newSize, c.newText, { 10, 60 }, Color::White());
            r.DrawTextRun(*r.GetDefaultFont(), 30, "Ab", { 110, 20 }, Color::White());
        };
        Renderer kept;
        RendererOptions options;
        options.headless = true;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.fontPath = FontPath();
        ASSERT_TRUE(kept.Init(options));
        kept.GetGlyphCache().SetPageLimit(c.pageLimit);
        for (int i = 0; i < 2; ++i) {
            kept.BeginFrame(Color::Black());
            kept.DrawTextRun(*kept.GetDefaultFont(), 30, "Ab", { 10, 20 }, Color::White());
            kept.DrawTextRun(*kept.GetDefaultFont(), 30, "Ab", { 110, 20 }, Color::White());
            kept.EndFrame();
        }
        kept.BeginFrame(Color::Black());
        drawSecond(kept);
        kept.EndFrame();
        const std::optional<Image> got = kept.ReadPixels();

        Renderer fresh;
        ASSERT_TRUE(fresh.Init(options));
        fresh.GetGlyphCache().SetPageLimit(c.pageLimit);
        fresh.BeginFrame(Color::Black());
        drawSecond(fresh);
        fresh.EndFrame();
        const std::optional<Image> want = fresh.ReadPixels();
        ASSERT_TRUE(got && want) << c.name;
        int differing = 0;
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x) {
                differing += got->GetPixelYUp(x, y) == want->GetPixelYUp(x, y) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << c.name;
        EXPECT_GT(FindInk(*got).count, 200) << c.name;
        EXPECT_EQ(kept.GetGlyphCache().GetStats().flushes > 0, c.pageLimit == 1) << c.name;
    }
}

namespace {

constexpr int ATLAS_W = 200;
constexpr int ATLAS_H = 160;

bool OpenWithPageLimit(Renderer& r, int pages)
{
    RendererOptions options;
    options.headless = true;
    options.width = ATLAS_W;
    options.height = ATLAS_H;
    options.fontPath = std::string(FRANDLE_TEST_ASSET_DIR) + "/fonts/DejaVuSans.ttf";
    if (!r.Init(options)) {
        return false;
    }
    r.GetGlyphCache().SetPageLimit(pages);
    return true;
}

// A label animated through a new size every frame (with letters met twice in it) and a small one
// drawn every frame, before or after it; the frame is read back and presented.
struct AtlasFrame {
    std::optional<Image> pixels;
    int hotRasterised { 0 }; // glyphs the small label rasterised this frame
};

AtlasFrame DrawAtlasFrame(Renderer& r, float animatedSize, bool hotFirst)
{
    AtlasFrame frame;
    Font& font = *r.GetDefaultFont();
    r.BeginFrame(Color::Black());
    auto hot = [&] {
        const int before = r.GetGlyphCache().GetStats().rasterised;
        r.DrawTextRun(font, 18, "Score 2048", { 4, 140 }, Color::White());
        frame.hotRasterised = r.GetGlyphCache().GetStats().rasterised - before;
    };
    if (hotFirst) {
        hot();
    }
    r.DrawTextRun(font, animatedSize, "AVATAR 0369", { 4, 30 }, Color::White());
    if (!hotFirst) {
        hot();
    }
    r.EndFrame();
    frame.pixels = r.ReadPixels();
    r.Present();
    return frame;
}

int DifferingPixels(const Image& a, const Image& b)
{
    int differing = 0;
    for (int y = 0; y < ATLAS_H; ++y) {
        for (int x = 0; x < ATLAS_W; ++x) {
            differing += a.GetPixelYUp(x, y) == b.GetPixelYUp(x, y) ? 0 : 1;
        }
    }
    return differing;
}

} // namespace

// Held to two pages while an animated label needs many, the atlas empties one page at a time:
// never a third page, never the whole atlas, the label drawn every frame is never rasterised again
// (whether drawn before or after the animation in the frame), sizes left behind are forgotten,
// and every frame draws exactly as with room for everything.
TEST(GlyphAtlas, ALimitedAtlasKeepsTheTextDrawnEveryFrame)
{
    const struct {
        const char* name;
        bool hotFirst;
    } cases[] = { { "small label drawn first", true }, { "small label drawn last", false } };
    constexpr int FRAMES = 40;
    constexpr float FIRST_SIZE = 70;
    for (const auto& c : cases) {
        Renderer limited;
        Renderer roomy;
        ASSERT_TRUE(OpenWithPageLimit(limited, 2));
        ASSERT_TRUE(OpenWithPageLimit(roomy, GlyphCache::MAX_PAGES));
        for (int i = 0; i < FRAMES; ++i) {
            const AtlasFrame got = DrawAtlasFrame(limited, FIRST_SIZE + float(i), c.hotFirst);
            const AtlasFrame want = DrawAtlasFrame(roomy, FIRST_SIZE + float(i), c.hotFirst);
            ASSERT_TRUE(got.pixels && want.pixels) << c.name;
            EXPECT_EQ(DifferingPixels(*got.pixels, *want.pixels), 0) << c.name << ", frame " << i;
            EXPECT_LE(limited.GetGlyphCache().GetStats().pages, 2) << c.name << ", frame " << i;
            if (i > 0) {
                EXPECT_EQ(got.hotRasterised, 0) << c.name << ", frame " << i;
            }
        }
        const GlyphCache::Stats stats = limited.GetGlyphCache().GetStats();
        ASSERT_GT(roomy.GetGlyphCache().GetStats().pages, 3) << c.name << ": the label needs many pages";
        EXPECT_GT(stats.evictions, 0) << c.name;
        EXPECT_EQ(stats.flushes, 0) << c.name;
        // A size from the middle of the animation went long ago (the first ones share the small
        // label's page); the atlas with room for everything still has it.
        const float leftBehind = FIRST_SIZE + float(FRAMES / 2);
        const int limitedBefore = stats.rasterised;
        const int roomyBefore = roomy.GetGlyphCache().GetStats().rasterised;
        const AtlasFrame again = DrawAtlasFrame(limited, leftBehind, c.hotFirst);
        const AtlasFrame kept = DrawAtlasFrame(roomy, leftBehind, c.hotFirst);
        EXPECT_GT(limited.GetGlyphCache().GetStats().rasterised, limitedBefore) << c.name;
        EXPECT_EQ(roomy.GetGlyphCache().GetStats().rasterised, roomyBefore) << c.name;
        ASSERT_TRUE(again.pixels && kept.pixels) << c.name;
        EXPECT_EQ(DifferingPixels(*again.pixels, *kept.pixels), 0) << c.name;
    }
}

// A limit lowered below the pages already open gives the extra pages back when the atlas next
// fills. The glyphs kept, on whichever pages stay, draw from the right place, and those given
// back are rasterised again when an animation plays back through their sizes.
TEST(GlyphAtlas, ALoweredLimitGivesPagesBack)
{
    Renderer lowered;
    Renderer fresh;
    ASSERT_TRUE(OpenWithPageLimit(lowered, GlyphCache::MAX_PAGES));
    ASSERT_TRUE(OpenWithPageLimit(fresh, 3));
    std::vector<float> sizes;
    for (float size = 70; lowered.GetGlyphCache().GetStats().pages < 5; size += 1) {
        DrawAtlasFrame(lowered, size, true);
        sizes.push_back(size);
    }
    lowered.GetGlyphCache().SetPageLimit(3);
    EXPECT_EQ(lowered.GetGlyphCache().GetStats().pages, 5) << "nothing changes until room runs out";
    // Each frame: the small label, one new size, and one size from before the limit, in order.
    auto draw = [&](Renderer& r, size_t i) {
        r.BeginFrame(Color::Black());
        Font& font = *r.GetDefaultFont();
        r.DrawTextRun(font, 18, "Score 2048", { 4, 140 }, Color::White());
        r.DrawTextRun(font, sizes.back() + 1 + float(i), "AVATAR 0369", { 4, 30 }, Color::White());
        r.DrawTextRun(font, sizes[i % sizes.size()], "QUIZ 71", { 4, 90 }, Color::White());
        r.EndFrame();
        std::optional<Image> pixels = r.ReadPixels();
        r.Present();
        return pixels;
    };
    for (size_t i = 0; i < 2 * sizes.size(); ++i) {
        const std::optional<Image> got = draw(lowered, i);
        const std::optional<Image> want = draw(fresh, i);
        ASSERT_TRUE(got && want);
        EXPECT_EQ(DifferingPixels(*got, *want), 0) << "frame " << i;
        EXPECT_LE(lowered.GetGlyphCache().GetStats().pages, 5) << "frame " << i;
    }
    EXPECT_EQ(lowered.GetGlyphCache().GetStats().pages, 3);
}
