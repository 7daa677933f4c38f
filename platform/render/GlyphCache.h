#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Texture.h"

class Font;
class Renderer;

// Rasterised glyphs packed into atlas textures, one cache per renderer, keyed by (font, pixel-size
// bucket, code point, tint). Glyphs are rendered white so any colour tints them. The atlas opens at
// most its page limit of pages; when a new glyph finds no room, the page whose glyphs were drawn
// least recently is emptied and refilled, so memory stays bounded whatever the text and the text
// drawn every frame stays cached.
//
// White text and tinted text never share a page. The rasteriser tints a copy only when its colour
// is not white, and each time a texture goes from one to the other it rebuilds the texture's blit
// mapping, which allocates; a page drawn with white and tinted text in turn did that every frame.
class GlyphCache {
public:
    // A page holds a few labels in a few sizes; labels animated through a ladder of sizes keep
    // leaving sizes behind, which the least recently drawn page gives back. Pages are small so
    // that white and tinted text (see above), whose shares of the glyphs differ by far, each take
    // about the room they use: three pages four times the size made the white text's page sit
    // nearly empty while the tinted text's two were emptied and refilled four times as often.
    static constexpr int PAGE_SIZE = 256;
    // A glyph larger than a page gets a page of the next power of two that holds it, up to this.
    static constexpr int MAX_PAGE_SIZE = 1024;
    // 2 MB of glyphs; with animated labels on a ladder of quarter-octave sizes, 30 minutes of play
    // empty a page two or three times a minute. Six pages would hold 0.5 MB less but empty one 9
    // to 14 times a minute, and refilling a page the frame has already drawn from has the frame
    // drawn in full: the heaviest frames of a run went from 8-9 ms to 16-18 ms.
    static constexpr int DEFAULT_PAGES = 8;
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
        int flushes { 0 };    // the whole atlas emptied at once (a single-page atlas refilled)
        int evictions { 0 };  // one page of several emptied for new glyphs
    };

    explicit GlyphCache(Renderer& renderer) : m_renderer(renderer) { }

    // The entry for a glyph drawn white (tinted false) or in any other colour, rasterising it on
    // first use; nullptr when the glyph cannot be made. The pointer stays valid until the next call.
    const Entry* Get(Font& font, int bucket, char32_t codePoint, bool tinted);
    void Clear();
    const Stats& GetStats() const { return m_stats; }
    // Lowers (or raises) the page limit; takes effect when the atlas next fills, when pages over a
    // lowered limit are given back.
    void SetPageLimit(int pages) { m_pageLimit = pages < 1 ? 1 : (pages > MAX_PAGES ? MAX_PAGES : pages); }

private:
    struct Shelf {
        int y { 0 };
        int height { 0 };
        int x { 0 };
    };
    struct Page {
        std::shared_ptr<Texture> texture;
        int size { PAGE_SIZE }; // texels along each side
        std::vector<Shelf> shelves;
        int nextY { 0 };
        // Refilled: its room held other glyphs that frames already drawn sample, so the next
        // write goes through the texture's full update (drawn first, new version).
        bool reused { false };
        bool tinted { false }; // the text its glyphs are drawn for, set whenever it is opened or emptied
        // m_useCount when one of its glyphs was last drawn in a frame after the one that made it;
        // 0 while it holds only glyphs made since it was opened or emptied. A glyph made this
        // frame (and met again in the same text) proves nothing: a size an animation passes
        // through is drawn once, while text drawn every frame, earlier or later in it, comes back.
        uint64_t lastUsed { 0 };
    };
    struct Slot {
        Entry entry;
        int page { -1 };     // index into m_pages; -1 without pixels
        int madeFrame { 0 }; // the renderer's frame count (frames presented) when rasterised
    };
    // Buckets stay under 1024 (the largest pixel size is 512), which leaves the bucket field's top bit for the tint.
    static uint64_t Key(int fontId, int bucket, char32_t codePoint, bool tinted)
    {
        const uint32_t sizeAndTint = (uint32_t(bucket) & 0x3ffu) | (tinted ? 0x400u : 0u);
        return (uint64_t(uint32_t(fontId)) << 32) | (uint64_t(sizeAndTint) << 21) | (uint64_t(codePoint) & 0x1fffffu);
    }
    // Room for a glyph box on a page of its tint, emptying the least recently used page when none
    // has any; the page's index.
    bool Allocate(int width, int height, bool tinted, int& pageIndex, int& x, int& y);
    bool AllocateOn(Page& page, int width, int height, int& x, int& y);
    // Opens a page of `size` texels for the tint at the end of m_pages.
    bool OpenPage(int size, bool tinted);
    int LeastRecentlyUsedPage() const;
    // Forgets the glyphs on a page and its shelves; what is queued is drawn first, as it may sample them.
    void Empty(int pageIndex);
    // Gives a page's texture back; the pages after it move down one place.
    void Release(int pageIndex);

    Renderer& m_renderer;
    std::vector<Page> m_pages;
    std::unordered_map<uint64_t, Slot> m_entries;
    std::vector<uint8_t> m_scratch;
    Stats m_stats { };
    uint64_t m_useCount { 0 };
    int m_pageLimit { DEFAULT_PAGES };
};
