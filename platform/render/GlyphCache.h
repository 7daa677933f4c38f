#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"

class Font;
class Renderer;

// Rasterised glyphs packed into atlas textures, one cache per renderer, keyed by (font, pixel-size
// bucket, code point). Glyphs are rendered white so any colour tints them. When the atlas reaches
// its page limit (MAX_PAGES) it is emptied and refilled, so memory stays bounded whatever the text.
class GlyphCache {
public:
    // A page holds the game's few labels in a handful of sizes; more pages open as text needs them.
    static constexpr int PAGE_SIZE = 512;
    static constexpr int MAX_PAGES = 16;
    static constexpr int PADDING = 1;

    struct Entry {
        Texture* page { nullptr };  // nullptr for glyphs without pixels (spaces)
        float u0 { 0 }, v0 { 0 }, u1 { 0 }, v1 { 0 };
        // Bitmap box relative to the pen position on the baseline, y up, in pixels of the bucket size.
        float left { 0 };
        float top { 0 };
        float width { 0 };
        float height { 0 };
    };

    struct Stats {
        int pages { 0 };
        int glyphs { 0 };
        int rasterised { 0 }; // glyph renders since creation; stays put while text only repeats
        int flushes { 0 };
    };

    explicit GlyphCache(Renderer& renderer) : m_renderer(renderer) { }

    // The entry for a glyph, rasterising it on first use; nullptr when the glyph cannot be made.
    const Entry* Get(Font& font, int bucket, char32_t codePoint);
    void Clear();
    const Stats& GetStats() const { return m_stats; }
    // Lowers (or restores) the page limit; takes effect when the atlas next fills.
    void SetPageLimit(int pages) { m_pageLimit = pages < 1 ? 1 : (pages > MAX_PAGES ? MAX_PAGES : pages); }

private:
    struct Shelf {
        int y { 0 };
        int height { 0 };
        int x { 0 };
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        std::vector<Shelf> shelves;
        int nextY { 0 };
        // Refilled: its room held other glyphs that frames already drawn sample, so the next
        // write goes through the texture's full update (drawn first, new version).
        bool reused { false };
    };
    static uint64_t Key(int fontId, int bucket, char32_t codePoint)
    {
        return (uint64_t(uint32_t(fontId)) << 32) | (uint64_t(uint32_t(bucket) & 0x7ffu) << 21) | (uint64_t(codePoint) & 0x1fffffu);
    }
    bool Allocate(int width, int height, Page*& page, int& x, int& y);
    bool AllocateOn(Page& page, int width, int height, int& x, int& y);

    Renderer& m_renderer;
    std::vector<Page> m_pages;
    std::unordered_map<uint64_t, Entry> m_entries;
    std::vector<uint8_t> m_scratch;
    Stats m_stats { };
    int m_pageLimit { MAX_PAGES };
};
