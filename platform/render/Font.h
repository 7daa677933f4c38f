#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MappedFile;

// Vertical metrics of a font at one pixel size, in pixels; descent is positive (below the baseline).
struct FontMetrics {
    float ascent { 0 };
    float descent { 0 };
    float lineHeight { 0 }; // baseline-to-baseline distance
};

// One glyph's box relative to the pen position on the baseline (y up), and its advance, in pixels.
struct GlyphMetrics {
    float advance { 0 };
    float minX { 0 };
    float maxX { 0 };
    float minY { 0 };
    float maxY { 0 };
    bool present { false }; // false when the font has no glyph (it draws as the font's missing-glyph box)
};

// The measured size of a run of text on one line.
struct TextExtent {
    float width { 0 };      // sum of advances and kerning
    float ascent { 0 };
    float descent { 0 };
    float lineHeight { 0 };
};

// A TrueType font file, usable at any pixel size. Pixel sizes are bucketed to whole pixels
// (PixelSizeBucket); each bucket keeps its measurements, and at most MAX_OPEN_FACES faces of the
// file are open at once, set to whichever sizes were used last (an animated label passes through
// dozens of sizes, and a face costs a few hundred kilobytes). One is enough: a face is needed only
// to measure a size first met or to rasterise a glyph the cache lacks, and setting it to another
// size takes about 5 µs, some 2,000 times in 30 minutes of play. Measuring needs no renderer; the
// glyph images live in the renderer's GlyphCache.
class Font {
public:
    static constexpr int MIN_PIXEL_SIZE = 1;
    static constexpr int MAX_PIXEL_SIZE = 512;
    static constexpr int MAX_OPEN_FACES = 1;
    // Pixel sizes whose measurements are kept (each a few kilobytes: glyph advances and the
    // kerning rows its labels use).
    static constexpr int MAX_MEASURED_SIZES = 48;

    // nullptr (and a log line) when the file cannot be opened as a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    // The font at path or, when that file is missing or not a usable font, the one at fallbackPath,
    // so that labels still draw; one log line says so. nullptr (logged) only when neither opens.
    static std::shared_ptr<Font> LoadWithFallback(const std::string& path, const std::string& fallbackPath);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& GetPath() const { return m_path; }
    // Unique per loaded font for the life of the process; keys the glyph cache.
    int GetId() const { return m_id; }

    static int PixelSizeBucket(float pixelSize);

    FontMetrics GetMetrics(float pixelSize);
    GlyphMetrics GetGlyph(char32_t codePoint, float pixelSize);
    // Extra advance between two neighbouring glyphs (usually 0 or negative).
    float GetKerning(char32_t previous, char32_t codePoint, float pixelSize);
    // Advance width of a UTF-8 run, kerning included; the same layout DrawTextRun uses.
    float MeasureRun(std::string_view utf8, float pixelSize);
    TextExtent Measure(std::string_view utf8, float pixelSize);

    // A face set to a pixel-size bucket (TTF_Font*), for the glyph cache; nullptr on failure. It
    // stays at that size until the next call for another bucket.
    void* GetFace(int bucket);
    int GetOpenFaceCount() const { return int(m_open.size()); }

private:
    struct Face;
    // The font, or nullptr with the reason in error.
    static std::shared_ptr<Font> Open(const std::string& path, std::string& error);
    struct OpenFace {
        void* font { nullptr }; // TTF_Font*
        int bucket { 0 };
        uint64_t lastUsed { 0 };
    };
    Font(std::string path, std::shared_ptr<const MappedFile> bytes);
    Face* FindFace(int bucket);
    // An open face set to the bucket: one already there, else the least recently used one resized.
    // A failure is logged, or with `error` given, described there instead.
    void* HandleFor(int bucket, std::string* error = nullptr);

    std::string m_path;
    std::shared_ptr<const MappedFile> m_bytes; // the file, shared by every face
    std::vector<std::unique_ptr<Face>> m_faces;
    Face* m_lastFace { nullptr };
    std::vector<OpenFace> m_open;
    uint64_t m_useCount { 0 };
    int m_id { 0 };
};
