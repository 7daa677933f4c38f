/*
 * Uploads RGBA pixels into an SDL texture and keeps a version that changes with them. Update
 * checks the buffer size and hands on to UpdateRegion, which warns the owner, takes a new version
 * and then uploads; WriteUnsampledRegion uploads without those two steps. The owner pointer and
 * the SDL handle may each be null, so both are tested before use.
 */
#include "platform/render/Texture.h"

#include <SDL.h>

#include "platform/render/Renderer.h"
#include "platform/runtime/Log.h"

// The scales map image UVs onto the stored texture: 100 pixels stored in 101 give 100/101, about
// 0.99. Stored sizes must not be zero.
Texture::Texture(Renderer& owner, SDL_Texture* texture, int width, int height, int storedWidth, int storedHeight)
    : m_owner(&owner), m_texture(texture), m_width(width), m_height(height),
      m_uScale(float(width) / float(storedWidth)), m_vScale(float(height) / float(storedHeight)),
      m_storedWidth(storedWidth), m_storedHeight(storedHeight), m_version(owner.NextTextureVersion())
{
}

Texture::~Texture()
{
    if (m_owner) {
        m_owner->Unregister(this);
    }
    Release();
}

void Texture::Release()
{
    if (m_texture) {
        SDL_DestroyTexture(m_texture);
        m_texture = nullptr;
    }
}

bool Texture::Update(std::span<const uint8_t> rgba, int pitch)
{
    if (pitch == 0) {
        pitch = m_width * 4;
    }
    // The last row needs only its pixels, not a whole pitch: 10x4 pixels at pitch 64 need 64 * 3 +
    // 40 = 232 bytes.
    if (rgba.size() < size_t(pitch) * size_t(m_height - 1) + size_t(m_width) * 4) {
        Log::Error("render: texture update with too few pixels");
        return false;
    }
    return UpdateRegion(0, 0, m_width, m_height, rgba.data(), pitch);
}

bool Texture::WriteUnsampledRegion(int x, int row, int width, int height, const uint8_t* rgba, int pitch)
{
    if (!m_texture || !rgba || width <= 0 || height <= 0) {
        return false;
    }
    if (x < 0 || row < 0 || x + width > m_width || row + height > m_height) {
        Log::Error("render: texture update outside the texture");
        return false;
    }
    SDL_Rect r { x, row, width, height };
    if (SDL_UpdateTexture(m_texture, &r, rgba, pitch) != 0) {
        Log::Error(std::string("render: texture update failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool Texture::UpdateRegion(int x, int row, int width, int height, const uint8_t* rgba, int pitch)
{
    if (!m_texture || !rgba || width <= 0 || height <= 0) {
        return false;
    }
    if (x < 0 || row < 0 || x + width > m_width || row + height > m_height) {
        Log::Error("render: texture update outside the texture");
        return false;
    }
    if (m_owner) {
        // Vertices already queued or recorded may sample the old pixels; draw them first.
        m_owner->BeforeTextureChange(m_texture);
        // Taken before the upload, so an upload that SDL then rejects still counts as a change.
        m_version = m_owner->NextTextureVersion();
    }
    SDL_Rect r { x, row, width, height };
    if (SDL_UpdateTexture(m_texture, &r, rgba, pitch) != 0) {
        Log::Error(std::string("render: texture update failed: ") + SDL_GetError());
        return false;
    }
    return true;
}

void Texture::SetFilter(TextureFilter filter)
{
    m_filter = filter;
    if (m_texture) {
        SDL_SetTextureScaleMode(m_texture, filter == TextureFilter::Linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
}
