#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/RenderTypes.h"

// A CPU-side RGBA image, rows stored top row first (as PNG files and textures keep them).
// Used for generated art, frame read-back and screenshots.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgba8 fill = { });

    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool IsEmpty() const { return m_width <= 0 || m_height <= 0; }
    // Tightly packed RGBA bytes, width * 4 per row.
    const std::vector<uint8_t>& GetPixels() const { return m_pixels; }
    std::vector<uint8_t>& GetPixels() { return m_pixels; }

    // Row 0 is the top row. Out-of-range reads answer a transparent black pixel.
    Rgba8 GetPixel(int x, int row) const;
    void SetPixel(int x, int row, Rgba8 pixel);
    // The same with y counted upwards from the bottom row, as world positions are.
    Rgba8 GetPixelYUp(int x, int y) const { return GetPixel(x, m_height - 1 - y); }

    // A copy of a sub-rectangle (top-left origin); clipped to the image.
    Image Crop(int x, int row, int width, int height) const;

    // PNG at an I/O edge: the answer says whether it worked; failures are logged.
    bool SavePng(const std::string& path) const;
    std::optional<std::vector<uint8_t>> EncodePng() const;
    static std::optional<Image> Load(const std::string& path);
    static std::optional<Image> Decode(const std::vector<uint8_t>& bytes);

private:
    int m_width { 0 };
    int m_height { 0 };
    std::vector<uint8_t> m_pixels;
};
