#include <SDL.h>

#include <cmath>

#include "platform/render/DisplayList.h"
#include "platform/render/DirectCopy.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScrimLayer.h"
#include "platform/runtime/HeapSettings.h"
#include "platform/runtime/Log.h"

// Every call that touches the output goes through here: played at once (a window, the reference
// path, a picture being painted), or recorded for EndFrame to play where the frame differs from the
// last one (see DisplayList).

const SDL_Rect* Renderer::OutputClip(SDL_Rect& storage) const
{
    if (m_clipStack.empty()) {
        return nullptr;
    }
    const Rect& c = m_clipStack.back();
    const int x0 = int(std::lround(c.XMin()));
    const int x1 = int(std::lround(c.XMax()));
    const int y0 = int(std::lround(c.YMin()));
    const int y1 = int(std::lround(c.YMax()));
    storage = { x0, m_height - y1, std::max(0, x1 - x0), std::max(0, y1 - y0) };
    return &storage;
}

void Renderer::OutputGeometry(SDL_Texture* texture, uint64_t version, bool unblended, const SDL_Vertex* vertices,
                              int vertexCount, const int* indices, int indexCount)
{
    if (IsRecording()) {
        SDL_Rect clip;
        m_frameList->AddGeometry(texture, version, unblended, OutputClip(clip), vertices, vertexCount, indices, indexCount,
                                 m_width, m_height);
        return;
    }
    if (unblended) {
        SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_NONE);
    }
    if (DisplayList::DrawGeometry(m_sdlRenderer, texture, vertices, vertexCount, indices, indexCount) != 0) {
        Log::Error(std::string("render: geometry call failed: ") + SDL_GetError());
    }
    if (unblended) {
        SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
    }
}

void Renderer::OutputFill(const SDL_Rect& rect, const Rgba8& color)
{
    const SDL_Color c { color.r, color.g, color.b, color.a };
    if (IsRecording()) {
        SDL_Rect clip;
        m_frameList->AddFill(rect, c, OutputClip(clip));
        return;
    }
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_sdlRenderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(m_sdlRenderer, &rect);
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
}

bool Renderer::OutputStretch(SDL_Texture* texture, uint64_t version, const SDL_Rect& src, const SDL_Rect& dst, const Rgba8& tint)
{
    if (!m_surface) {
        return false; // a window's output: only the headless one is written directly
    }
    const SDL_Color c { tint.r, tint.g, tint.b, tint.a };
    SDL_Rect clip;
    if (IsRecording()) {
        m_frameList->AddStretch(texture, version, src, dst, c, OutputClip(clip));
        return true;
    }
    const bool drawn = m_directCopy->TryStretch(m_sdlRenderer, texture, src, dst, OutputClip(clip), c);
    ApplyClip();
    return drawn;
}

void Renderer::OutputCopy(SDL_Texture* texture, uint64_t version, bool blended, const SDL_Rect* src, const SDL_Rect& dst,
                          const Rgba8& color)
{
    const SDL_Color c { color.r, color.g, color.b, color.a };
    const SDL_BlendMode blend = blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE;
    if (IsRecording()) {
        SDL_Rect clip;
        m_frameList->AddCopy(texture, version, blend, src, dst, c, OutputClip(clip));
        return;
    }
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // Geometry calls take their tint from the vertices, so the modes stay set for the next copy.
    SDL_Rect whole { 0, 0, 0, 0 };
    if (!src) {
        SDL_QueryTexture(texture, nullptr, nullptr, &whole.w, &whole.h);
    }
    SDL_Rect clip;
    const SDL_Rect* cut = OutputClip(clip);
    if (!m_directCopy->TryFaded(m_sdlRenderer, texture, src ? *src : whole, dst, cut, blend, c)) {
        DisplayList::CopyClipped(m_sdlRenderer, texture, src ? *src : whole, dst, cut);
    }
    ApplyClip();
}

void Renderer::ClearAndReplay(const SDL_Rect* area, size_t first, size_t end)
{
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_sdlRenderer, m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    SDL_RenderSetClipRect(m_sdlRenderer, nullptr);
    if (area) {
        SDL_RenderFillRect(m_sdlRenderer, area);
    } else {
        SDL_RenderClear(m_sdlRenderer);
    }
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
    m_frameList->Replay(m_sdlRenderer, area, { first, end }, m_directCopy.get());
}

void Renderer::PlayRecordedFrame()
{
    m_recording = false;
    const int scrim = m_frameList->FindScrim(m_width, m_height);
    m_composedOverDim = scrim >= 0 && PlayOverScrim(size_t(scrim));
    if (m_composedOverDim) {
        // recomposed from the layer beneath the scrim
        m_scrimUsedFrame = m_frameCount;
    } else if (!m_lastListShown) {
        m_scrimLayer->Invalidate();
        ClearAndReplay(nullptr, 0, m_frameList->Size());
    } else {
        m_scrimLayer->Invalidate();
        SDL_Rect dirty[DisplayList::MAX_DIRTY_RECTS];
        const int count = m_frameList->DirtyRects(*m_lastList, dirty);
        for (int i = 0; i < count; ++i) {
            ClearAndReplay(&dirty[i], 0, m_frameList->Size());
        }
    }
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
    ApplyClip();
    m_frameList.swap(m_lastList);
    m_frameList->Clear();
    m_lastListShown = true;
}

bool Renderer::PlayOverScrim(size_t scrim)
{
    if (!m_surface) {
        return false;
    }
    const DisplayList::Range under { 0, scrim };
    const DisplayList::Range above { scrim, m_frameList->Size() };
    ScrimLayer& layer = *m_scrimLayer;
    // Direct writes to the surface must follow whatever the rasteriser still holds queued.
    SDL_RenderFlush(m_sdlRenderer);
    if (!m_lastListShown) {
        // Nothing to compare with: the board in full, kept, then dimmed with the rest on top.
        ClearAndReplay(nullptr, 0, scrim);
        SDL_RenderFlush(m_sdlRenderer);
        if (!layer.Capture(*m_surface, nullptr)) {
            return false;
        }
        layer.SetUnderlayCalls(scrim);
        ComposeOverScrim(SDL_Rect { 0, 0, m_width, m_height }, scrim);
        m_lastScrim = scrim;
        return true;
    }
    // The layer holds the last frame's calls below its scrim. The output holds all of the last
    // frame: the better start when there was no scrim, or when a second popup's scrim now lies
    // over the first (whose calls are then all below the new one).
    const bool secondScrim = layer.IsValid() && scrim > m_lastScrim && m_frameList->SameCall(*m_lastList, m_lastScrim);
    const bool hadLayer = layer.IsValid() && !secondScrim;
    if (!hadLayer) {
        if (!layer.Capture(*m_surface, nullptr)) {
            return false;
        }
        layer.SetUnderlayCalls(m_lastList->Size());
    }
    const DisplayList::Range lastUnder { 0, layer.UnderlayCalls() };
    const DisplayList::Range lastAbove { hadLayer ? m_lastScrim : m_lastList->Size(), m_lastList->Size() };

    constexpr int MOST = DisplayList::MAX_DIRTY_RECTS;
    SDL_Rect rects[2 * MOST];
    SDL_Rect below[MOST];
    const int belowCount = m_frameList->DirtyRects(*m_lastList, below, under, lastUnder);
    for (int i = 0; i < belowCount; ++i) {
        // Redrawn on the output as scratch room, kept in the layer, and composed over below.
        ClearAndReplay(&below[i], 0, scrim);
        SDL_RenderFlush(m_sdlRenderer);
        layer.Capture(*m_surface, &below[i]);
        rects[i] = below[i];
    }
    layer.SetUnderlayCalls(scrim);
    SDL_Rect changedAbove[MOST];
    const int aboveCount = m_frameList->DirtyRects(*m_lastList, changedAbove, above, lastAbove);
    for (int i = 0; i < aboveCount; ++i) {
        rects[belowCount + i] = changedAbove[i];
    }
    const int count = DisplayList::JoinOverlapping(rects, belowCount + aboveCount);
    for (int i = 0; i < count; ++i) {
        ComposeOverScrim(rects[i], scrim);
    }
    m_lastScrim = scrim;
    return true;
}

bool Renderer::KeepsDimLayer() const
{
    return m_scrimLayer->HoldsPixels();
}

void Renderer::ReleaseIdleScrimLayer()
{
    // A few frames' grace, for a popup that opens as another closes, and no more: the frames just
    // after a popup can be a run's heaviest (its pictures still kept while the next screen paints
    // its own), and the next popup captures the whole output anew in any case.
    constexpr int IDLE_FRAMES = 10;
    if (m_scrimLayer->HoldsPixels() && m_frameCount - m_scrimUsedFrame > IDLE_FRAMES) {
        m_scrimLayer->Release();
        HeapSettings::ReleaseFreePages();
    }
}

void Renderer::ComposeOverScrim(const SDL_Rect& area, size_t scrim)
{
    SDL_RenderFlush(m_sdlRenderer);
    m_scrimLayer->Compose(*m_surface, area, m_frameList->At(scrim).color);
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
    m_frameList->Replay(m_sdlRenderer, &area, { scrim + 1, m_frameList->Size() }, m_directCopy.get());
}

void Renderer::ResolveFrame()
{
    if (!m_recording) {
        return;
    }
    // Drawn in full now; the rest of the frame draws straight to the output, so the next frame has
    // no list to compare with.
    m_lastListShown = false;
    PlayRecordedFrame();
    m_lastListShown = false;
    m_lastList->Clear();
}

void Renderer::BeforeTextureChange(SDL_Texture* texture)
{
    Flush();
    if (texture && IsRecording() && m_frameList->References(texture)) {
        ResolveFrame();
    }
}
