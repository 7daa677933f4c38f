#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Turns float PCM (interleaved, -1..1) into what the open device plays: its rate, its channel count
// and its sample format. Pitch is applied here too, by reading the input faster or slower (linear
// interpolation), which changes length and pitch together as a tape would.
class PcmConvert {
public:
    // Output frames when `frames` input frames are read at `step` input frames per output frame.
    static size_t OutputFrames(size_t frames, double step);

    // `step` = input rate × pitch / output rate. Mono input is copied to every output channel; more
    // input channels than output channels are averaged down.
    static std::vector<float> Resample(const std::vector<float>& interleaved, int inChannels, int outChannels, double step);

    // Resample() and Encode() to signed 16-bit in one pass, without the float copy between them.
    static std::vector<int16_t> ResampleToS16(const std::vector<float>& interleaved, int inChannels, int outChannels, double step);
    // The same from 16-bit samples: pitched and re-laid-out copies of a held buffer.
    static std::vector<int16_t> ResampleS16(const std::vector<int16_t>& interleaved, int inChannels, int outChannels, double step);
    // 16-bit samples back to floats (-1..1), folded to `outChannels` as Resample() does.
    static std::vector<float> DecodeS16(const std::vector<int16_t>& interleaved, int inChannels, int outChannels);

    // Samples are clamped to -1..1 first. None for a format the game never asks the device for
    // (signed 16-bit, signed 32-bit and 32-bit float are supported, in native byte order).
    static std::optional<std::vector<uint8_t>> Encode(const std::vector<float>& samples, uint16_t sdlFormat);
};
