/*
 * Times whole offscreen frames of rounded quads, text runs or both, and text measuring on its own.
 * The benchmarks share one headless renderer, so any state it keeps carries over from one to the
 * next. Each drawing iteration runs BeginFrame, the draws, EndFrame and Present in that order.
 * Positions come from fixed arithmetic on the loop index, so every frame of a benchmark issues the
 * same draws.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"

// Offscreen frames at the game's default output size. Headless drawing runs on the software
// rasteriser, so these figures bound what a test run or the frame-time harness sees; a window on
// a GPU spends far less on filling pixels.
namespace {

constexpr int WIDTH = 540;
constexpr int HEIGHT = 960;

// The renderer is set up on first use and lives until the program exits. Callers fetch it before
// their timing loop, which keeps Init out of the measured time.
Renderer& SharedRenderer()
{
    static Renderer renderer;
    if (!renderer.IsInitialised()) {
        RendererOptions options;
        options.headless = true;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.fontPath = std::string(FRANDLE_BENCH_ASSET_DIR) + "/fonts/DejaVuSans.ttf";
        renderer.Init(options);
    }
    return renderer;
}

void RoundedQuads(benchmark::State& state, bool shadows, float tileSize)
{
    Renderer& r = SharedRenderer();
    RoundedRectStyle style;
    style.radius = tileSize * 0.2f;
    style.hasShadow = shadows;
    style.shadow.blur = 8;
    const int count = int(state.range(0));
    for (auto _ : state) {
        r.BeginFrame(Color::FromRgb(0x202040));
        for (int i = 0; i < count; ++i) {
            // The modulus keeps the whole tile on screen. With 48-pixel tiles, i = 20 gives x =
            // 740 % 492 = 248 and y = 1060 % 912 = 148.
            const float x = float((i * 37) % (WIDTH - int(tileSize)));
            const float y = float((i * 53) % (HEIGHT - int(tileSize)));
            r.DrawRoundedRect({ x, y, tileSize, tileSize }, style, Color::FromRgb(0xE76F51));
        }
        r.EndFrame();
        r.Present();
    }
    // Counts quads, so the reported rate is quads per second, not frames.
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["draw_calls"] = r.GetDrawCallCount();
}

void BM_RoundedQuads(benchmark::State& state) { RoundedQuads(state, false, 48); }
void BM_RoundedQuadsWithShadows(benchmark::State& state) { RoundedQuads(state, true, 48); }
// Tiny tiles: almost no pixels to fill, so this measures building and batching the geometry.
void BM_RoundedQuadsGeometryOnly(benchmark::State& state) { RoundedQuads(state, true, 2); }

void BM_TextRuns(benchmark::State& state)
{
    Renderer& r = SharedRenderer();
    Font* font = r.GetDefaultFont();
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    const int count = int(state.range(0));
    const char* texts[] = { "Score 12480", "Level 7", "Collect $1.25", "BEST 65536", "Daily reward: day 3" };
    for (auto _ : state) {
        r.BeginFrame(Color::Black());
        for (int i = 0; i < count; ++i) {
            // Size and text both follow i % 5, so each string keeps one size: "Level 7" is drawn
            // at 24 every time. A frame therefore uses at most five text and size pairs, however
            // large count is.
            const float size = float(20 + (i % 5) * 4);
            r.DrawTextRun(*font, size, texts[i % 5], { float((i * 29) % 380), float((i * 41) % 920) }, Color::White());
        }
        r.EndFrame();
        r.Present();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["draw_calls"] = r.GetDrawCallCount();
}

void BM_MeasureRun(benchmark::State& state)
{
    Font* font = SharedRenderer().GetDefaultFont();
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    float total = 0;
    for (auto _ : state) {
        total += font->MeasureRun("Collect $1.25 PayPal cash now", 24);
    }
    // Using the sum after the loop stops the compiler from discarding the MeasureRun results.
    benchmark::DoNotOptimize(total);
}

// A busy game frame: 1000 rounded quads and 200 text runs together.
void BM_BusyFrame(benchmark::State& state)
{
    Renderer& r = SharedRenderer();
    Font* font = r.GetDefaultFont();
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    RoundedRectStyle style;
    style.radius = 10;
    style.hasShadow = true;
    for (auto _ : state) {
        r.BeginFrame(Color::Black());
        for (int i = 0; i < 1000; ++i) {
            // The moduli leave room for the 48-pixel tile: its right edge reaches at most 489 + 48
            // = 537 of 540, its bottom 957 of 960.
            r.DrawRoundedRect({ float((i * 37) % 490), float((i * 53) % 910), 48, 48 }, style, Color::FromRgb(0x2A9D8F));
        }
        for (int i = 0; i < 200; ++i) {
            r.DrawTextRun(*font, 24, "Score 12480", { float((i * 29) % 380), float((i * 41) % 920) }, Color::White());
        }
        r.EndFrame();
        r.Present();
    }
}

} // namespace

// Arg is what the benchmark reads as state.range(0), here the quads per frame.
BENCHMARK(BM_RoundedQuads)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundedQuadsWithShadows)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RoundedQuadsGeometryOnly)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextRuns)->Arg(200)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeasureRun);
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond);
