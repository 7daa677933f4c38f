#include "tests/platform/ui/UiFixture.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/render/GlyphCache.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace {
int CountPixels(const Image& image, const Rect& region, bool (*pred)(Rgba8))
{
    int n = 0;
    for (int y = int(region.y); y < int(region.YMax()); ++y) {
        for (int x = int(region.x); x < int(region.XMax()); ++x) {
            n += pred(image.GetPixelYUp(x, y)) ? 1 : 0;
        }
    }
    return n;
}
} // namespace

class UiDrawTest : public UiFixture { };

TEST_F(UiDrawTest, CanvasesDrawInSortingOrderWithGroupAlpha)
{
    UseRenderer(540, 960);
    GameObject* top = UiFactory::CreateCanvas("Top", 2);
    GameObject* bottom = UiFactory::CreateCanvas("Bottom", 1);
    UiFactory::CreateImage("Red", bottom->GetTransform(), Color { 1, 0, 0, 1 });
    UiImage* blue = UiFactory::CreateImage("Blue", top->GetTransform(), Color { 0, 0, 1, 1 });
    blue->GetRectTransform().Place({ 0.5f, 0.5f }, { 400, 400 });
    Frames(1);
    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetPixelYUp(270, 480), (Rgba8 { 0, 0, 255, 255 })) << "the higher order draws on top";
    EXPECT_EQ(frame->GetPixelYUp(10, 10), (Rgba8 { 255, 0, 0, 255 }));
    // 400 canvas units at scale 0.5 are 200 pixels: the blue square ends 100 px from the centre.
    EXPECT_EQ(frame->GetPixelYUp(270 + 105, 480), (Rgba8 { 255, 0, 0, 255 }));

    auto* outer = top->AddComponent<CanvasGroup>();
    outer->SetAlpha(0.5f);
    auto* inner = blue->GetGameObject().AddComponent<CanvasGroup>();
    inner->SetAlpha(0.5f);
    Frames(1);
    frame = Frame();
    const Rgba8 mixed = frame->GetPixelYUp(270, 480);
    EXPECT_NEAR(mixed.b, 64, 3) << "nested groups multiply: 0.25 blue over red";
    EXPECT_NEAR(mixed.r, 191, 3);
}

TEST_F(UiDrawTest, RichTextDrawsItsColourTagsInsideItsRect)
{
    UseRenderer(540, 960);
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
    RichText* label = UiFactory::CreateText("Label", canvas->GetTransform(), "AB<color=#FF0000>CD</color>", 80, Color::White());
    label->GetRectTransform().Place({ 0.5f, 0.5f }, { 800, 200 });
    Frames(1);
    auto frame = Frame();
    ASSERT_TRUE(frame);
    const Rect inside { 70, 430, 400, 100 };
    const int white = CountPixels(*frame, inside, [](Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; });
    const int red = CountPixels(*frame, inside, [](Rgba8 p) { return p.r > 200 && p.g < 60 && p.b < 60; });
    EXPECT_GT(white, 100);
    EXPECT_GT(red, 100);
    const int outside = CountPixels(*frame, { 0, 0, 540, 300 }, [](Rgba8 p) { return p.r > 0 || p.g > 0 || p.b > 0; });
    EXPECT_EQ(outside, 0);
    // Red is on the right half of the centred run.
    const int redLeft = CountPixels(*frame, { 70, 430, 200, 100 }, [](Rgba8 p) { return p.r > 200 && p.g < 60; });
    EXPECT_LT(redLeft, red / 4);
}

// A label growing from 0.4 to full size is laid out on a few rungs of scale, so its glyphs are
// rasterised at a few sizes rather than one per frame; held still off a rung, it is drawn as a
// label that never moved, from glyphs of its very size.
TEST_F(UiDrawTest, APoppingLabelIsRasterisedAtAFewSizesAndAtItsOwnOnceStill)
{
    UseRenderer(540, 960);
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
    auto makeLabel = [&] {
        RichText* label = UiFactory::CreateText("Label", canvas->GetTransform(), "128", 120, Color::White());
        label->GetRectTransform().Place({ 0.5f, 0.5f }, { 800, 300 });
        return label;
    };
    RichText* popping = makeLabel();
    const GlyphCache::Stats& stats = renderer->GetGlyphCache().GetStats();
    const int before = stats.rasterised;
    constexpr int GROWTH_FRAMES = 30;
    for (int i = 0; i <= GROWTH_FRAMES; ++i) {
        const float s = 0.4f + 0.6f * float(i) / float(GROWTH_FRAMES);
        popping->GetTransform().localScale = { s, s, 1 };
        Frames(1);
    }
    // The first frame, not yet known to move, is drawn at its very scale; then 1.3 octaves pass
    // six rungs a quarter of an octave apart: seven sizes of three glyphs.
    EXPECT_LE(stats.rasterised - before, 3 * 7) << "one size per rung, not one per frame";
    EXPECT_GT(stats.rasterised - before, 3) << "the growing label is drawn at more than one size";

    popping->GetTransform().localScale = { 0.93f, 0.93f, 1 };
    Frames(4);
    const std::optional<Image> settled = Frame();
    GameObject::DestroyImmediate(&popping->GetGameObject());
    RichText* still = makeLabel();
    still->GetTransform().localScale = { 0.93f, 0.93f, 1 };
    Frames(1);
    const std::optional<Image> fresh = Frame();
    ASSERT_TRUE(settled && fresh);
    EXPECT_TRUE(settled->GetPixels() == fresh->GetPixels());
}

TEST_F(UiDrawTest, RoundedPanelLeavesItsCornersAndFillsCutTheBar)
{
    UseRenderer(540, 960);
    GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
    UiImage* panel = UiFactory::CreatePanel("Panel", canvas->GetTransform(), Color { 0, 1, 0, 1 }, 60);
    panel->GetRectTransform().Place({ 0.5f, 0.5f }, { 400, 400 });
    UiImage* bar = UiFactory::CreateImage("Bar", canvas->GetTransform(), Color { 1, 1, 1, 1 });
    bar->GetRectTransform().Place({ 0.5f, 0 }, { 400, 40 }, { 0, 100 });
    bar->SetType(UiImage::Type::Filled);
    bar->SetFillAmount(0.25f);
    Frames(1);
    auto frame = Frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetPixelYUp(270, 480).g, 255);
    EXPECT_EQ(frame->GetPixelYUp(172, 382), (Rgba8 { 0, 0, 0, 255 })) << "the rounded corner stays empty";
    // The bar spans x 170..370 px; a quarter fill covers 170..220.
    EXPECT_EQ(frame->GetPixelYUp(180, 60).r, 255);
    EXPECT_EQ(frame->GetPixelYUp(240, 60).r, 0);
}

// Labels take their font from the asset folder. With the regular face damaged (random bytes) or gone,
// a label still draws, with the bold face, where it stands.
TEST_F(UiDrawTest, LabelDrawsWhenTheRegularFontIsBrokenOrMissing)
{
    const std::filesystem::path assets = std::filesystem::path(FRANDLE_BINARY_DIR) / "test-data" / "ui-font-fallback";
    for (const bool missing : { false, true }) {
        std::filesystem::remove_all(assets);
        std::filesystem::create_directories(assets / "fonts");
        std::filesystem::copy_file(std::filesystem::path(FRANDLE_TEST_ASSET_DIR) / "fonts" / "DejaVuSans-Bold.ttf",
            assets / "fonts" / "DejaVuSans-Bold.ttf");
        if (!missing) {
            std::mt19937 random(5);
            std::ofstream out(assets / "fonts" / "DejaVuSans.ttf", std::ios::binary);
            for (int i = 0; i < 4096; ++i) {
                out.put(static_cast<char>(random() % 256));
            }
        }
        // No font of the renderer's own: the label must come to UiFont, which reads the asset folder.
        Application::SetScreenSize({ 540, 960 });
        renderer = std::make_unique<Renderer>();
        RendererOptions options;
        options.headless = true;
        options.width = 540;
        options.height = 960;
        ASSERT_TRUE(renderer->Init(options));
        FileSystem::SetAssetPath(assets.string());
        UiFont::Reset();

        GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
        RichText* label = UiFactory::CreateText("Label", canvas->GetTransform(), "Collect", 80, Color::White());
        label->GetRectTransform().Place({ 0.5f, 0.5f }, { 800, 200 });
        Frames(1);
        auto frame = Frame();
        ASSERT_TRUE(frame);
        const auto lit = [](Rgba8 p) { return p.r > 200 && p.g > 200 && p.b > 200; };
        EXPECT_GT(CountPixels(*frame, { 70, 430, 400, 100 }, lit), 100) << (missing ? "missing" : "random bytes");
        EXPECT_EQ(CountPixels(*frame, { 0, 0, 540, 300 }, lit), 0);
        SceneManager::Reset();
        UiFont::Reset();
        renderer.reset();
    }
    FileSystem::SetAssetPath(FRANDLE_TEST_ASSET_DIR);
    std::filesystem::remove_all(assets);
}
