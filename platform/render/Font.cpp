#include "platform/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <atomic>
#include <cmath>
#include <fstream>
#include <iterator>
#include <unordered_map>

#include "platform/render/Utf8.h"
#include "platform/runtime/Log.h"

namespace {

std::atomic<int> s_nextFontId { 1 };

constexpr int ASCII = 128;
constexpr int16_t KERNING_UNKNOWN = INT16_MIN;

// Control characters take no room and draw nothing; the caller lays out lines.
bool IsControl(char32_t cp)
{
    return cp < 0x20 || cp == 0x7F;
}

} // namespace

struct Font::Face {
    int bucket { 0 };
    TTF_Font* font { nullptr };
    FontMetrics metrics { };
    std::array<GlyphMetrics, ASCII> ascii { };
    std::array<bool, ASCII> asciiKnown { };
    std::unordered_map<char32_t, GlyphMetrics> others;
    // ASCII pair kerning, filled lazily; the common case of Latin labels never asks the font twice.
    std::vector<int16_t> asciiKerning;

    ~Face()
    {
        if (font) {
            TTF_CloseFont(font);
        }
    }
};

std::shared_ptr<Font> Font::Open(const std::string& path, std::string& error)
{
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font engine: ") + TTF_GetError();
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open font " + path;
        return nullptr;
    }
    // One sized read: the byte-by-byte stream copy cost a tenth of a second per start in debug builds.
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    auto bytes = std::make_shared<std::vector<unsigned char>>(size > 0 ? static_cast<size_t>(size) : 0);
    if (size > 0 && !in.read(reinterpret_cast<char*>(bytes->data()), size)) {
        bytes->clear();
    }
    if (bytes->empty()) {
        error = "empty font file " + path;
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(path, std::move(bytes)));
    // Open one face now, so a broken file is reported here rather than at the first label.
    std::string faceError;
    if (!font->AddFace(16, faceError)) {
        error = "not a usable font: " + faceError;
        return nullptr;
    }
    return font;
}

std::shared_ptr<Font> Font::Load(const std::string& path)
{
    std::string error;
    std::shared_ptr<Font> font = Open(path, error);
    if (!font) {
        Log::Error("render: " + error);
    }
    return font;
}

std::shared_ptr<Font> Font::LoadWithFallback(const std::string& path, const std::string& fallbackPath)
{
    std::string error;
    if (std::shared_ptr<Font> font = Open(path, error)) {
        return font;
    }
    std::string fallbackError;
    if (std::shared_ptr<Font> fallback = Open(fallbackPath, fallbackError)) {
        Log::Warning("render: " + error + "; drawing text with " + fallbackPath + " instead");
        return fallback;
    }
    Log::Error("render: " + error + ", and the fallback failed too: " + fallbackError + "; text will not draw");
    return nullptr;
}

Font::Font(std::string path, std::shared_ptr<std::vector<unsigned char>> bytes)
    : m_path(std::move(path)), m_bytes(std::move(bytes)), m_id(s_nextFontId++)
{
}

Font::~Font() = default;

int Font::PixelSizeBucket(float pixelSize)
{
    if (!(pixelSize == pixelSize)) {
        return MIN_PIXEL_SIZE;
    }
    const float rounded = std::round(pixelSize);
    if (rounded <= float(MIN_PIXEL_SIZE)) {
        return MIN_PIXEL_SIZE;
    }
    if (rounded >= float(MAX_PIXEL_SIZE)) {
        return MAX_PIXEL_SIZE;
    }
    return int(rounded);
}

Font::Face* Font::FindFace(int bucket)
{
    if (m_lastFace && m_lastFace->bucket == bucket) {
        return m_lastFace;
    }
    for (auto& face : m_faces) {
        if (face->bucket == bucket) {
            m_lastFace = face.get();
            return m_lastFace;
        }
    }
    std::string error;
    Face* face = AddFace(bucket, error);
    if (!face) {
        Log::Error("render: " + error);
    }
    return face;
}

Font::Face* Font::AddFace(int bucket, std::string& error)
{
    SDL_RWops* rw = SDL_RWFromConstMem(m_bytes->data(), int(m_bytes->size()));
    TTF_Font* ttf = rw ? TTF_OpenFontRW(rw, 1, bucket) : nullptr;
    if (!ttf) {
        error = "cannot open " + m_path + " at " + std::to_string(bucket) + " px: " + TTF_GetError();
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->bucket = bucket;
    face->font = ttf;
    face->metrics.ascent = float(TTF_FontAscent(ttf));
    face->metrics.descent = float(-TTF_FontDescent(ttf));
    face->metrics.lineHeight = float(TTF_FontLineSkip(ttf));
    m_faces.push_back(std::move(face));
    m_lastFace = m_faces.back().get();
    return m_lastFace;
}

void* Font::GetFace(int bucket)
{
    Face* face = FindFace(bucket);
    return face ? face->font : nullptr;
}

FontMetrics Font::GetMetrics(float pixelSize)
{
    Face* face = FindFace(PixelSizeBucket(pixelSize));
    return face ? face->metrics : FontMetrics { };
}

GlyphMetrics Font::GetGlyph(char32_t cp, float pixelSize)
{
    Face* face = FindFace(PixelSizeBucket(pixelSize));
    if (!face || IsControl(cp)) {
        return { };
    }
    GlyphMetrics* slot = nullptr;
    if (cp < char32_t(ASCII)) {
        if (face->asciiKnown[cp]) {
            return face->ascii[cp];
        }
        slot = &face->ascii[cp];
        face->asciiKnown[cp] = true;
    } else {
        auto it = face->others.find(cp);
        if (it != face->others.end()) {
            return it->second;
        }
        slot = &face->others[cp];
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    GlyphMetrics m;
    m.present = TTF_GlyphIsProvided32(face->font, Uint32(cp)) != 0;
    if (TTF_GlyphMetrics32(face->font, Uint32(cp), &minX, &maxX, &minY, &maxY, &advance) == 0) {
        m.advance = float(advance);
        m.minX = float(minX);
        m.maxX = float(maxX);
        m.minY = float(minY);
        m.maxY = float(maxY);
    }
    *slot = m;
    return m;
}

float Font::GetKerning(char32_t previous, char32_t cp, float pixelSize)
{
    if (previous == 0 || IsControl(previous) || IsControl(cp)) {
        return 0;
    }
    Face* face = FindFace(PixelSizeBucket(pixelSize));
    if (!face) {
        return 0;
    }
    if (previous < char32_t(ASCII) && cp < char32_t(ASCII)) {
        if (face->asciiKerning.empty()) {
            face->asciiKerning.assign(size_t(ASCII * ASCII), KERNING_UNKNOWN);
        }
        int16_t& k = face->asciiKerning[previous * ASCII + cp];
        if (k == KERNING_UNKNOWN) {
            k = int16_t(TTF_GetFontKerningSizeGlyphs32(face->font, Uint32(previous), Uint32(cp)));
        }
        return float(k);
    }
    return float(TTF_GetFontKerningSizeGlyphs32(face->font, Uint32(previous), Uint32(cp)));
}

float Font::MeasureRun(std::string_view utf8, float pixelSize)
{
    float width = 0;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = Utf8::Next(utf8, pos);
        width += GetKerning(previous, cp, pixelSize) + GetGlyph(cp, pixelSize).advance;
        previous = cp;
    }
    return width;
}

TextExtent Font::Measure(std::string_view utf8, float pixelSize)
{
    const FontMetrics m = GetMetrics(pixelSize);
    return { MeasureRun(utf8, pixelSize), m.ascent, m.descent, m.lineHeight };
}
