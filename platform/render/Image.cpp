/*
 * Keeps images in memory as tightly packed rows of four bytes per pixel, red, green, blue, alpha,
 * and moves them to and from files or encoded bytes through SDL_image. Reading goes from the codec
 * to an SDL surface, which FromSurface converts and copies into an Image; writing wraps the
 * Image's own pixels in a surface and hands that to the codec. Both directions first ask Codec for
 * the library's functions and give up when it returns null. Pixel access and cropping need neither
 * SDL nor the codec.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

#include "platform/runtime/Log.h"

namespace {

// The image codec library is opened the first time an image file is read or written, not linked:
// a run that never touches one (a headless game draws only generated art) then never maps it and
// the format libraries it pulls in. Once loaded it stays for the rest of the process. Each member
// holds the library function of its name.
struct ImageCodec {
    // decltype takes the signature from the header without referring to the function itself, so
    // the program still needs no link to the library.
    decltype(&::IMG_Load) IMG_Load { nullptr };
    decltype(&::IMG_Load_RW) IMG_Load_RW { nullptr };
    decltype(&::IMG_SavePNG) IMG_SavePNG { nullptr };
    decltype(&::IMG_SavePNG_RW) IMG_SavePNG_RW { nullptr };
};

// Function is deduced from the slot, so the looked-up address is cast to exactly the type the
// member declares.
template <typename Function>
bool Resolve(void* library, const char* name, Function& slot)
{
    slot = reinterpret_cast<Function>(dlsym(library, name));
    if (!slot) {
        Log::Error(std::string("render: the image library has no ") + name);
    }
    return slot != nullptr;
}

ImageCodec OpenCodec()
{
    // RTLD_NOW binds the library's functions here, so an unmet dependency fails at this call and
    // not in the middle of a decode. RTLD_LOCAL keeps its symbols out of later lookups by other
    // libraries.
    void* library = dlopen(FRANDLE_SDL2_IMAGE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        Log::Error(std::string("render: the image library cannot be loaded: ") + (why ? why : FRANDLE_SDL2_IMAGE_LIBRARY));
        return {};
    }
    ImageCodec codec;
    // One missing function discards those already found. Codec tests IMG_Load alone, so a partly
    // filled codec must never get out.
    if (!Resolve(library, "IMG_Load", codec.IMG_Load) || !Resolve(library, "IMG_Load_RW", codec.IMG_Load_RW)
        || !Resolve(library, "IMG_SavePNG", codec.IMG_SavePNG) || !Resolve(library, "IMG_SavePNG_RW", codec.IMG_SavePNG_RW)) {
        // Left open: its initialisers have run, and the format libraries it pulled in are not safe to unload.
        return {};
    }
    return codec;
}

// Opened once, by whichever thread asks first; null when it cannot be (logged once), and then every
// image read or write fails as it does on a file the library cannot handle.
const ImageCodec* Codec()
{
    // The language runs this initialiser once, with other threads waiting for it. A failed result
    // is kept as well, so loading is not tried again.
    static const ImageCodec codec = OpenCodec();
    return codec.IMG_Load ? &codec : nullptr;
}

// A growable in-memory SDL stream, so PNG bytes can be produced without a file.
struct MemoryWriter {
    // Borrowed from EncodePng, which puts the writer's address in the stream's data1, where the
    // callbacks below find it.
    std::vector<uint8_t>* bytes { nullptr };
    Sint64 position { 0 };
};

Sint64 MemSize(SDL_RWops* rw)
{
    return Sint64(static_cast<MemoryWriter*>(rw->hidden.unknown.data1)->bytes->size());
}

Sint64 MemSeek(SDL_RWops* rw, Sint64 offset, int whence)
{
    auto* w = static_cast<MemoryWriter*>(rw->hidden.unknown.data1);
    Sint64 base = 0;
    if (whence == RW_SEEK_CUR) {
        base = w->position;
    } else if (whence == RW_SEEK_END) {
        base = Sint64(w->bytes->size());
    }
    // A target before the start is refused and the position stays put. With 100 bytes, -10 from
    // the end gives 90 and -120 gives -1. A target past the end is accepted.
    if (base + offset < 0) {
        return -1;
    }
    w->position = base + offset;
    return w->position;
}

size_t MemRead(SDL_RWops*, void*, size_t, size_t)
{
    return 0;
}

size_t MemWrite(SDL_RWops* rw, const void* data, size_t size, size_t count)
{
    auto* w = static_cast<MemoryWriter*>(rw->hidden.unknown.data1);
    const size_t n = size * count;
    const size_t end = size_t(w->position) + n;
    // Grows only when the write passes the end: 4 bytes at position 8 of 20 overwrite in place,
    // while at position 30 the size becomes 34 and bytes 20 to 29 are zero.
    if (w->bytes->size() < end) {
        w->bytes->resize(end);
    }
    std::memcpy(w->bytes->data() + w->position, data, n);
    w->position = Sint64(end);
    return count;
}

int MemClose(SDL_RWops* rw)
{
    // Frees the stream alone; the bytes belong to EncodePng, which returns them afterwards.
    SDL_FreeRW(rw);
    return 0;
}

// The surface points at the image's pixels without owning them, so the image must outlive it and
// freeing the surface leaves them alone. RGBA32 names the byte order in memory, whatever the
// machine's endianness.
SDL_Surface* Wrap(const Image& image)
{
    // IMG_SavePNG only reads the surface; the const_cast never leads to a write.
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.GetPixels().data()), image.GetWidth(),
                                              image.GetHeight(), 32, image.GetWidth() * 4, SDL_PIXELFORMAT_RGBA32);
}

// Takes ownership of loaded and frees it even when the conversion fails, so callers must not touch
// it afterwards.
std::optional<Image> FromSurface(SDL_Surface* loaded)
{
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        Log::Error(std::string("render: cannot convert an image: ") + SDL_GetError());
        return std::nullopt;
    }
    Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may include padding, while an Image has none: a
    // row 3 pixels wide takes exactly 12 bytes.
    for (int y = 0; y < rgba->h; ++y) {
        const auto* src = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        std::copy(src, src + size_t(rgba->w) * 4, image.GetPixels().begin() + ptrdiff_t(y) * rgba->w * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

} // namespace

// Negative sizes become 0, which gives an image without pixels.
Image::Image(int width, int height, Rgba8 fill) : m_width(std::max(0, width)), m_height(std::max(0, height))
{
    m_pixels.resize(size_t(m_width) * size_t(m_height) * 4);
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = fill.r;
        m_pixels[i + 1] = fill.g;
        m_pixels[i + 2] = fill.b;
        m_pixels[i + 3] = fill.a;
    }
}

Rgba8 Image::GetPixel(int x, int row) const
{
    if (x < 0 || row < 0 || x >= m_width || row >= m_height) {
        return { };
    }
    // In an image 10 wide, x 3 in row 2 starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &m_pixels[(size_t(row) * size_t(m_width) + size_t(x)) * 4];
    return { p[0], p[1], p[2], p[3] };
}

void Image::SetPixel(int x, int row, Rgba8 pixel)
{
    if (x < 0 || row < 0 || x >= m_width || row >= m_height) {
        return;
    }
    uint8_t* p = &m_pixels[(size_t(row) * size_t(m_width) + size_t(x)) * 4];
    p[0] = pixel.r;
    p[1] = pixel.g;
    p[2] = pixel.b;
    p[3] = pixel.a;
}

Image Image::Crop(int x, int row, int width, int height) const
{
    // Both edges are clamped separately, so the part outside is cut off and not shifted in. On a
    // 10-wide image, x -2 with width 5 gives edges 0 and 3, a result 3 wide.
    const int x0 = std::clamp(x, 0, m_width), y0 = std::clamp(row, 0, m_height);
    const int x1 = std::clamp(x + width, 0, m_width), y1 = std::clamp(row + height, 0, m_height);
    // A negative width or height puts the second edge before the first; that becomes 0 here.
    Image out(std::max(0, x1 - x0), std::max(0, y1 - y0));
    for (int y = 0; y < out.m_height; ++y) {
        const auto* src = &m_pixels[(size_t(y0 + y) * size_t(m_width) + size_t(x0)) * 4];
        std::copy(src, src + size_t(out.m_width) * 4, out.m_pixels.begin() + ptrdiff_t(y) * out.m_width * 4);
    }
    return out;
}

bool Image::SavePng(const std::string& path) const
{
    if (IsEmpty()) {
        Log::Error("render: cannot save an empty image to " + path);
        return false;
    }
    const ImageCodec* codec = Codec();
    if (!codec) {
        return false;
    }
    SDL_Surface* surface = Wrap(*this);
    if (!surface) {
        Log::Error(std::string("render: cannot wrap an image: ") + SDL_GetError());
        return false;
    }
    const int rc = codec->IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    if (rc != 0) {
        // IMG_GetError is a macro for SDL_GetError, which is why it has no entry in ImageCodec.
        Log::Error("render: cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> Image::EncodePng() const
{
    // An empty image is turned away before Codec is called, so it does not cause the library to be
    // loaded.
    const ImageCodec* codec = IsEmpty() ? nullptr : Codec();
    if (!codec) {
        return std::nullopt;
    }
    SDL_Surface* surface = Wrap(*this);
    if (!surface) {
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    MemoryWriter writer { &bytes, 0 };
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(surface);
        return std::nullopt;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = MemSize;
    rw->seek = MemSeek;
    rw->read = MemRead;
    rw->write = MemWrite;
    rw->close = MemClose;
    rw->hidden.unknown.data1 = &writer;
    // The 1 hands the stream over: the library closes it through MemClose, so it is not freed
    // here. The writer and bytes are locals and outlive that close.
    const int rc = codec->IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (rc != 0 || bytes.empty()) {
        Log::Error(std::string("render: cannot encode a PNG: ") + IMG_GetError());
        return std::nullopt;
    }
    return bytes;
}

std::optional<Image> Image::Load(const std::string& path)
{
    const ImageCodec* codec = Codec();
    if (!codec) {
        return std::nullopt;
    }
    SDL_Surface* loaded = codec->IMG_Load(path.c_str());
    if (!loaded) {
        Log::Error("render: cannot load image " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    return FromSurface(loaded);
}

std::optional<Image> Image::Decode(const std::vector<uint8_t>& bytes)
{
    const ImageCodec* codec = bytes.empty() ? nullptr : Codec();
    if (!codec) {
        return std::nullopt;
    }
    // The stream reads the caller's bytes in place, and the 1 below has the library close it after
    // decoding.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* loaded = rw ? codec->IMG_Load_RW(rw, 1) : nullptr;
    if (!loaded) {
        Log::Error(std::string("render: cannot decode an image: ") + IMG_GetError());
        return std::nullopt;
    }
    return FromSurface(loaded);
}
