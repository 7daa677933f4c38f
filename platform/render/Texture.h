#pragma once
#include <cstdint>
#include <span>

struct SDL_Texture;
class Renderer;

enum class TextureFilter { Nearest, Linear };

// A GPU (or, headless, software) texture created by the Renderer; shared by the sprites that use it.
// It becomes invalid (IsValid() false, draws skipped) when its renderer shuts down.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsValid() const { return m_texture != nullptr; }

    // Replaces the pixels: RGBA bytes, rows top first, `pitch` bytes apart (0 = width * 4).
    bool Update(std::span<const uint8_t> rgba, int pitch = 0);
    // Replaces a sub-rectangle given with its top-left corner.
    bool UpdateRegion(int x, int row, int width, int height, const uint8_t* rgba, int pitch);
    // Writes texels that nothing drawn since they were last written samples (an atlas's fresh room):
    // what is queued or recorded stays valid and the version stays, so a glyph added mid-frame
    // neither forces the frame to be drawn in full nor makes the last frame's text look changed.
    bool WriteUnsampledRegion(int x, int row, int width, int height, const uint8_t* rgba, int pitch);
    void SetFilter(TextureFilter filter);
    TextureFilter GetFilter() const { return m_filter; }

    SDL_Texture* GetHandle() const { return m_texture; }
    // Changes whenever the pixels do; unique across the renderer's textures.
    uint64_t GetVersion() const { return m_version; }
    // The share of the stored texture the image covers (below 1 when stored with a spare edge).
    float GetUScale() const { return m_uScale; }
    float GetVScale() const { return m_vScale; }

private:
    friend class Renderer;
    Texture(Renderer& owner, SDL_Texture* texture, int width, int height, int storedWidth, int storedHeight);
    void Release();

    Renderer* m_owner { nullptr };
    SDL_Texture* m_texture { nullptr };
    int m_width { 0 };
    int m_height { 0 };
    TextureFilter m_filter { TextureFilter::Linear };
    float m_uScale { 1 };
    float m_vScale { 1 };
    int m_storedWidth { 0 };
    int m_storedHeight { 0 };
    uint64_t m_version { 0 };
};
