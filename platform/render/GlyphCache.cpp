#include "platform/render/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Log.h"

const GlyphCache::Entry* GlyphCache::Get(Font& font, int bucket, char32_t codePoint, bool tinted)
{
    const uint64_t key = Key(font.GetId(), bucket, codePoint, tinted);
    auto it = m_entries.find(key);
    if (it != m_entries.end()) {
        const Slot& slot = it->second;
        if (slot.page >= 0 && slot.madeFrame != m_renderer.GetFrameCount()) {
            m_pages[size_t(slot.page)].lastUsed = ++m_useCount;
        }
        return &slot.entry;
    }
    auto* face = static_cast<TTF_Font*>(font.GetFace(bucket));
    if (!face) {
        return nullptr;
    }
    Entry entry;
    int slotPage = -1;
    const GlyphMetrics metrics = font.GetGlyph(codePoint, float(bucket));
    SDL_Surface* glyph = TTF_RenderGlyph32_Blended(face, Uint32(codePoint), SDL_Color { 255, 255, 255, 255 });
    ++m_stats.rasterised;
    // The face keeps its own copy of the glyph images it renders. It is left alone: faces are
    // resized (which empties it) often enough that it stays under 100 KB, while emptying it after
    // each glyph (setting the hinting again does) made the font engine load glyphs it had kept
    // again, a few more allocations a frame.
    if (!glyph) {
        // Nothing to draw (a space, or a glyph the font cannot render); remember that too.
        return &m_entries.emplace(key, Slot { entry, -1, m_renderer.GetFrameCount() }).first->second.entry;
    }
    SDL_Surface* argb = glyph->format->format == SDL_PIXELFORMAT_ARGB8888 ? glyph : SDL_ConvertSurfaceFormat(glyph, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
        SDL_FreeSurface(glyph);
        return nullptr;
    }
    SDL_LockSurface(argb);
    // The ink's tight box: the rendered surface spans the whole line height and more width than inked.
    int x0 = argb->w, x1 = -1, y0 = argb->h, y1 = -1;
    auto alphaAt = [&](int x, int y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) + size_t(y) * size_t(argb->pitch));
        return uint8_t(row[x] >> 24);
    };
    for (int y = 0; y < argb->h; ++y) {
        for (int x = 0; x < argb->w; ++x) {
            if (alphaAt(x, y) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    if (x1 >= x0 && y1 >= y0) {
        const int w = x1 - x0 + 1;
        const int h = y1 - y0 + 1;
        int pageIndex = -1;
        int ax = 0, ay = 0;
        if (Allocate(w + 2 * PADDING, h + 2 * PADDING, tinted, pageIndex, ax, ay)) {
            Page* page = &m_pages[size_t(pageIndex)];
            slotPage = pageIndex;
            const int pw = w + 2 * PADDING, ph = h + 2 * PADDING;
            m_scratch.assign(size_t(pw) * size_t(ph) * 4, 0);
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    uint8_t* px = &m_scratch[(size_t(y + PADDING) * size_t(pw) + size_t(x + PADDING)) * 4];
                    px[0] = px[1] = px[2] = 255;
                    px[3] = alphaAt(x0 + x, y0 + y);
                }
            }
            if (page->reused) {
                page->texture->UpdateRegion(ax, ay, pw, ph, m_scratch.data(), pw * 4);
                page->reused = false;
            } else {
                // Shelf room is handed out once between refills: nothing samples it yet.
                page->texture->WriteUnsampledRegion(ax, ay, pw, ph, m_scratch.data(), pw * 4);
            }
            // The surface's pen origin sits at the left edge, or further right when the glyph
            // reaches left of the pen; its baseline sits `ascent` rows down.
            const int originX = std::max(0, -int(metrics.minX));
            const int ascent = TTF_FontAscent(face);
            entry.page = page->texture.get();
            const float INV = 1.f / float(page->size);
            entry.u0 = float(ax + PADDING) * INV;
            entry.v0 = float(ay + PADDING) * INV;
            entry.u1 = float(ax + PADDING + w) * INV;
            entry.v1 = float(ay + PADDING + h) * INV;
            entry.left = float(x0 - originX);
            entry.top = float(ascent - y0);
            entry.width = float(w);
            entry.height = float(h);
        }
    }
    SDL_UnlockSurface(argb);
    if (argb != glyph) {
        SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(glyph);
    if (entry.page == nullptr && x1 >= x0) {
        return nullptr; // out of atlas room even after a refill: too big to cache
    }
    ++m_stats.glyphs;
    return &m_entries.emplace(key, Slot { entry, slotPage, m_renderer.GetFrameCount() }).first->second.entry;
}

bool GlyphCache::AllocateOn(Page& page, int width, int height, int& x, int& y)
{
    for (Shelf& shelf : page.shelves) {
        // Shelves keep glyphs of similar heights together, so little room goes unused.
        if (height <= shelf.height && height * 10 >= shelf.height * 7 && shelf.x + width <= page.size) {
            x = shelf.x;
            y = shelf.y;
            shelf.x += width;
            return true;
        }
    }
    if (page.nextY + height <= page.size && width <= page.size) {
        page.shelves.push_back({ page.nextY, height, width });
        x = 0;
        y = page.nextY;
        page.nextY += height;
        return true;
    }
    return false;
}

int GlyphCache::LeastRecentlyUsedPage() const
{
    int oldest = 0;
    for (int i = 1; i < int(m_pages.size()); ++i) {
        if (m_pages[size_t(i)].lastUsed < m_pages[size_t(oldest)].lastUsed) {
            oldest = i;
        }
    }
    return oldest;
}

void GlyphCache::Empty(int pageIndex)
{
    m_renderer.Flush();
    const size_t forgotten = std::erase_if(m_entries, [pageIndex](const auto& item) { return item.second.page == pageIndex; });
    m_stats.glyphs -= int(forgotten);
    Page& page = m_pages[size_t(pageIndex)];
    page.shelves.clear();
    page.nextY = 0;
    page.reused = true;
    page.lastUsed = 0;
}

void GlyphCache::Release(int pageIndex)
{
    Empty(pageIndex);
    m_pages.erase(m_pages.begin() + pageIndex);
    for (auto& [key, slot] : m_entries) {
        if (slot.page > pageIndex) {
            --slot.page;
        }
    }
    m_stats.pages = int(m_pages.size());
}

bool GlyphCache::Allocate(int width, int height, bool tinted, int& pageIndex, int& x, int& y)
{
    int size = PAGE_SIZE;
    while (size < std::max(width, height) && size < MAX_PAGE_SIZE) {
        size *= 2;
    }
    if (width > size || height > size) {
        return false;
    }
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i].tinted == tinted && AllocateOn(m_pages[i], width, height, x, y)) {
            pageIndex = int(i);
            return true;
        }
    }
    if (int(m_pages.size()) >= m_pageLimit) {
        while (int(m_pages.size()) > m_pageLimit) {
            Release(LeastRecentlyUsedPage());
        }
        // Full: start over on the page drawn least recently. Whatever is queued may still sample
        // its old glyphs, so it is drawn first.
        pageIndex = LeastRecentlyUsedPage();
        if (m_pages[size_t(pageIndex)].size < size) {
            // Too small for this glyph: given back for one that holds it.
            Release(pageIndex);
            ++m_stats.evictions;
        } else {
            Empty(pageIndex);
            if (m_pages.size() == 1) {
                ++m_stats.flushes;
                Log::Info("render: glyph atlas full; refilled");
            } else {
                // Routine while labels animate through sizes: counted, not logged.
                ++m_stats.evictions;
            }
            m_pages[size_t(pageIndex)].tinted = tinted;
            return AllocateOn(m_pages[size_t(pageIndex)], width, height, x, y);
        }
    }
    if (!OpenPage(size, tinted)) {
        return false;
    }
    pageIndex = int(m_pages.size()) - 1;
    return AllocateOn(m_pages.back(), width, height, x, y);
}

bool GlyphCache::OpenPage(int size, bool tinted)
{
    std::shared_ptr<Texture> texture = m_renderer.CreateBlankTexture(size, size, TextureFilter::Linear);
    if (!texture) {
        return false;
    }
    Page page;
    page.texture = std::move(texture);
    page.size = size;
    page.tinted = tinted;
    m_pages.push_back(std::move(page));
    m_stats.pages = int(m_pages.size());
    return true;
}

void GlyphCache::Clear()
{
    m_entries.clear();
    m_pages.clear();
    m_stats.pages = 0;
    m_stats.glyphs = 0;
}
