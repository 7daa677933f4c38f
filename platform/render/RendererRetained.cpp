#include <SDL.h>

#include <cmath>

#include "platform/render/DisplayList.h"
#include "platform/render/Renderer.h"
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
    if (SDL_RenderGeometry(m_sdlRenderer, texture, vertices, vertexCount, indices, indexCount) != 0) {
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
    SDL_RenderCopy(m_sdlRenderer, texture, src, &dst);
}

void Renderer::PlayRecordedFrame()
{
    m_recording = false;
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(m_sdlRenderer, m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
    if (!m_lastListShown) {
        SDL_RenderSetClipRect(m_sdlRenderer, nullptr);
        SDL_RenderClear(m_sdlRenderer);
        SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
        m_frameList->Replay(m_sdlRenderer, nullptr);
    } else {
        SDL_Rect dirty[DisplayList::MAX_DIRTY_RECTS];
        const int count = m_frameList->DirtyRects(*m_lastList, dirty);
        for (int i = 0; i < count; ++i) {
            SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(m_sdlRenderer, m_clearColor.r, m_clearColor.g, m_clearColor.b, m_clearColor.a);
            SDL_RenderSetClipRect(m_sdlRenderer, nullptr);
            SDL_RenderFillRect(m_sdlRenderer, &dirty[i]);
            SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
            m_frameList->Replay(m_sdlRenderer, &dirty[i]);
        }
    }
    SDL_SetRenderDrawBlendMode(m_sdlRenderer, SDL_BLENDMODE_BLEND);
    ApplyClip();
    m_frameList.swap(m_lastList);
    m_frameList->Clear();
    m_lastListShown = true;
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
