/*
 * Builds and reads 16-bit PCM WAV data in memory, with floats on the caller's side and
 * little-endian integers in the bytes. Encoding writes one fixed 44-byte header followed by the
 * samples. Decoding walks the chunk list instead, so it also accepts files with extra chunks
 * before the audio. The format chunk must come before the data chunk, because the sample layout is
 * checked against it.
 */
#include "platform/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

void PutU32(std::string& out, uint32_t v)
{
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

void PutU16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

uint32_t GetU32(std::string_view b, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    }
    return v;
}

uint16_t GetU16(std::string_view b, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

} // namespace

std::string WavFile::Encode(const std::vector<float>& samples, int sampleRate, int channels)
{
    // Two bytes per sample across all channels: 2 samples give 4 data bytes, a RIFF size of 40 and
    // 48 bytes in total.
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);
    PutU16(out, 1); // integer PCM
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(sampleRate));
    PutU32(out, static_cast<uint32_t>(sampleRate * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    out += "data";
    PutU32(out, dataBytes);
    for (float s : samples) {
        // NaN and infinities become silence, because clamping would let NaN through to the integer
        // conversion.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 32767.0f))));
    }
    return out;
}

std::optional<WavFile::Pcm> WavFile::Decode(std::string_view bytes)
{
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    Pcm pcm;
    bool haveFormat = false;
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const uint32_t size = GetU32(bytes, at + 4);
        const size_t body = at + 8;
        // The loop condition guarantees at least 8 bytes from here, so the subtraction cannot
        // wrap, and a chunk claiming more than is left is refused.
        if (size > bytes.size() - body) {
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (size < 16 || GetU16(bytes, body) != 1 || GetU16(bytes, body + 14) != 16) {
                return std::nullopt;
            }
            pcm.channels = GetU16(bytes, body + 2);
            pcm.sampleRate = static_cast<int>(GetU32(bytes, body + 4));
            if (pcm.channels <= 0 || pcm.sampleRate <= 0) {
                return std::nullopt;
            }
            haveFormat = true;
        } else if (id == "data") {
            // The data must hold whole frames: in stereo a frame is 4 bytes, so a size of 6 is
            // refused.
            if (!haveFormat || size % (2u * static_cast<uint32_t>(pcm.channels)) != 0) {
                return std::nullopt;
            }
            pcm.samples.resize(size / 2);
            for (size_t i = 0; i < pcm.samples.size(); ++i) {
                pcm.samples[i] = static_cast<float>(static_cast<int16_t>(GetU16(bytes, body + 2 * i))) / 32767.0f;
            }
            return pcm;
        }
        // RIFF pads chunks of odd size to an even length, so a 5-byte chunk moves the position on
        // by 6.
        at = body + size + (size & 1);
    }
    return std::nullopt;
}
