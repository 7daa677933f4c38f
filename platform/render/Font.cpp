/*
 * Opens a font from a mapped file through SDL_ttf and measures text with it. A pixel size is
 * rounded to a bucket, FindFace finds or creates the measurements kept for that bucket, and
 * HandleFor supplies a TTF_Font set to it when something still has to be asked of the font.
 * Measurements and open fonts are two separate least-recently-used stores, stamped from one
 * counter, m_useCount. Measuring changes both stores without a lock, so calls on one Font must not
 * overlap between threads.
 */
#include "platform/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "platform/render/Utf8.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MappedFile.h"

namespace {

// Atomic, so fonts constructed on different threads still get different ids. Open constructs a
// Font before it tests the file, so a failed open uses up a number too.
std::atomic<int> s_nextFontId { 1 };

constexpr int ASCII = 128;
// Marks a pair not asked yet; 0 cannot do that, as it is a common real answer.
constexpr int16_t KERNING_UNKNOWN = INT16_MIN;

// Control characters take no room and draw nothing; the caller lays out lines.
bool IsControl(char32_t cp)
{
    return cp < 0x20 || cp == 0x7F;
}

} // namespace

// What one pixel size measures; the face that measures it is borrowed from the open ones.
struct Font::Face {
    int bucket { 0 };
    uint64_t lastUsed { 0 };
    FontMetrics metrics { };
    std::array<GlyphMetrics, ASCII> ascii { };
    // Needed beside ascii because all-zero metrics can be a genuine result.
    std::array<bool, ASCII> asciiKnown { };
    std::unordered_map<char32_t, GlyphMetrics> others;
    // ASCII pair kerning, filled lazily, a row for each first character met; the common case of
    // Latin labels never asks the font twice, and a size keeps only the rows its labels use.
    std::array<std::unique_ptr<std::array<int16_t, ASCII>>, ASCII> asciiKerning;
};

std::shared_ptr<Font> Font::Open(const std::string& path, std::string& error)
{
    // TTF_Init counts its calls, so it is skipped when the engine already runs instead of adding a
    // start for each font.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font engine: ") + TTF_GetError();
        return nullptr;
    }
    std::string fileError;
    std::shared_ptr<const MappedFile> bytes = MappedFile::Open(path, fileError);
    if (!bytes) {
        error = "font: " + fileError;
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font(path, std::move(bytes)));
    // Open one face now, so a broken file is reported here rather than at the first label.
    std::string faceError;
    if (!font->HandleFor(16, &faceError)) {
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
    // Uses Open rather than Load, so a failure that the fallback makes good is logged as one
    // warning and not as an error first.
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

Font::Font(std::string path, std::shared_ptr<const MappedFile> bytes)
    : m_path(std::move(path)), m_bytes(std::move(bytes)), m_id(s_nextFontId++)
{
}

Font::~Font()
{
    // The fonts read from m_bytes for as long as they are open. They are closed here, in the
    // destructor's body, because the members, the mapping among them, are released after it.
    for (OpenFace& open : m_open) {
        TTF_CloseFont(static_cast<TTF_Font*>(open.font));
    }
}

// The returned font is shared: with MAX_OPEN_FACES at 1, asking for 24 px after 16 px resizes the
// same TTF_Font, and a pointer kept from the first call then renders at 24. Callers therefore ask
// again before each use.
void* Font::HandleFor(int bucket, std::string* error)
{
    ++m_useCount;
    OpenFace* oldest = nullptr;
    for (OpenFace& open : m_open) {
        if (open.bucket == bucket) {
            open.lastUsed = m_useCount;
            return open.font;
        }
        if (!oldest || open.lastUsed < oldest->lastUsed) {
            oldest = &open;
        }
    }
    if (int(m_open.size()) < MAX_OPEN_FACES || !oldest) {
        // The stream refers to the mapped bytes without copying them. The 1 passed below gives the
        // stream itself to SDL_ttf, which closes it with the font.
        SDL_RWops* rw = SDL_RWFromConstMem(m_bytes->Data(), int(m_bytes->Size()));
        TTF_Font* ttf = rw ? TTF_OpenFontRW(rw, 1, bucket) : nullptr;
        if (!ttf) {
            const std::string why = "cannot open " + m_path + " at " + std::to_string(bucket) + " px: " + TTF_GetError();
            if (error) {
                *error = why;
            } else {
                Log::Error("render: " + why);
            }
            return nullptr;
        }
        m_open.push_back({ ttf, bucket, m_useCount });
        return ttf;
    }
    if (TTF_SetFontSize(static_cast<TTF_Font*>(oldest->font), bucket) != 0) {
        Log::Error("render: cannot size " + m_path + " to " + std::to_string(bucket) + " px: " + TTF_GetError());
        return nullptr;
    }
    // Recorded only once the resize has succeeded, since the search above trusts bucket to tell
    // the font's size.
    oldest->bucket = bucket;
    oldest->lastUsed = m_useCount;
    return oldest->font;
}

int Font::PixelSizeBucket(float pixelSize)
{
    // NaN is the one value unequal to itself. It would pass both range checks below and reach the
    // cast to int, which is undefined for it.
    if (!(pixelSize == pixelSize)) {
        return MIN_PIXEL_SIZE;
    }
    const float rounded = std::round(pixelSize);
    // The limits are compared as floats, before the cast, so huge or infinite sizes never reach
    // it. For example 0.3 gives 1, 15.5 gives 16 and 900 gives 512.
    if (rounded <= float(MIN_PIXEL_SIZE)) {
        return MIN_PIXEL_SIZE;
    }
    if (rounded >= float(MAX_PIXEL_SIZE)) {
        return MAX_PIXEL_SIZE;
    }
    return int(rounded);
}

// The result stays valid until a later call drops that size to make room. HandleFor never removes
// measurements, so callers may hold the pointer across it.
Font::Face* Font::FindFace(int bucket)
{
    // No new stamp is needed here: the last face already has the highest lastUsed of all measured
    // sizes, because each switch to another one stamps that one.
    if (m_lastFace && m_lastFace->bucket == bucket) {
        return m_lastFace;
    }
    for (auto& face : m_faces) {
        if (face->bucket == bucket) {
            m_lastFace = face.get();
            m_lastFace->lastUsed = ++m_useCount;
            return m_lastFace;
        }
    }
    if (m_faces.size() >= size_t(MAX_MEASURED_SIZES)) {
        // Sizes an animation passed through are measured again if they come back.
        auto oldest = std::min_element(m_faces.begin(), m_faces.end(),
            [](const auto& a, const auto& b) { return a->lastUsed < b->lastUsed; });
        m_faces.erase(oldest);
        m_lastFace = nullptr;
    }
    auto* ttf = static_cast<TTF_Font*>(HandleFor(bucket));
    if (!ttf) {
        return nullptr;
    }
    auto face = std::make_unique<Face>();
    face->bucket = bucket;
    face->lastUsed = ++m_useCount;
    face->metrics.ascent = float(TTF_FontAscent(ttf));
    // SDL_ttf gives the descent as a negative number below the baseline; -5 becomes 5 here.
    face->metrics.descent = float(-TTF_FontDescent(ttf));
    face->metrics.lineHeight = float(TTF_FontLineSkip(ttf));
    // The vector holds pointers, so a Face stays where it is when the vector grows and m_lastFace
    // remains good.
    m_faces.push_back(std::move(face));
    m_lastFace = m_faces.back().get();
    return m_lastFace;
}

void* Font::GetFace(int bucket)
{
    // FindFace alone is not enough: a size already measured is found without touching the open
    // font, which may be set to another size by now.
    return FindFace(bucket) ? HandleFor(bucket) : nullptr;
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
        // A reference into an unordered_map survives rehashing, so slot can be filled after the
        // font has been asked.
        slot = &face->others[cp];
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    GlyphMetrics m;
    auto* ttf = static_cast<TTF_Font*>(HandleFor(face->bucket));
    if (!ttf) {
        return m;
    }
    // Asked separately from the metrics, because a missing glyph still has the size of the box
    // drawn in its place.
    m.present = TTF_GlyphIsProvided32(ttf, Uint32(cp)) != 0;
    if (TTF_GlyphMetrics32(ttf, Uint32(cp), &minX, &maxX, &minY, &maxY, &advance) == 0) {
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
    // A previous of 0 means the start of a run, where there is no pair to kern.
    if (previous == 0 || IsControl(previous) || IsControl(cp)) {
        return 0;
    }
    Face* face = FindFace(PixelSizeBucket(pixelSize));
    if (!face) {
        return 0;
    }
    if (previous < char32_t(ASCII) && cp < char32_t(ASCII)) {
        auto& row = face->asciiKerning[previous];
        if (!row) {
            row = std::make_unique<std::array<int16_t, ASCII>>();
            row->fill(KERNING_UNKNOWN);
        }
        int16_t& k = (*row)[cp];
        if (k == KERNING_UNKNOWN) {
            auto* ttf = static_cast<TTF_Font*>(HandleFor(face->bucket));
            k = ttf ? int16_t(TTF_GetFontKerningSizeGlyphs32(ttf, Uint32(previous), Uint32(cp))) : int16_t(0);
        }
        return float(k);
    }
    // Pairs with a character outside ASCII are not kept; each call asks the font again, resizing
    // it first if needed.
    auto* ttf = static_cast<TTF_Font*>(HandleFor(face->bucket));
    return ttf ? float(TTF_GetFontKerningSizeGlyphs32(ttf, Uint32(previous), Uint32(cp))) : 0.f;
}

float Font::MeasureRun(std::string_view utf8, float pixelSize)
{
    float width = 0;
    char32_t previous = 0;
    for (std::size_t pos = 0; pos < utf8.size();) {
        const char32_t cp = Utf8::Next(utf8, pos);
        // For "AV" this adds 0 and A's advance, then the A-V kerning and V's advance. A control
        // character adds nothing but still becomes previous, so the letters on either side of it
        // are not kerned together.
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
