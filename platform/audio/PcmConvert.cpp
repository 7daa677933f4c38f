/*
 * Converts PCM between rates, channel counts and sample types. The resampling and decoding methods
 * share ResampleWith(), which walks the output frames, folds channels and interpolates, while the
 * reader and writer passed in decide the sample types. OutputFrames() sets the length so that
 * reads stay inside the input. Encode() is a separate last step that turns floats into raw bytes.
 */
#include "platform/audio/PcmConvert.h"

#include <SDL_audio.h>

#include <algorithm>
#include <cmath>
#include <cstring>

size_t PcmConvert::OutputFrames(size_t frames, double step)
{
    // Written as a negation so that a NaN step is refused along with zero and negative ones.
    if (frames == 0 || !(step > 0)) {
        return 0;
    }
    // The last output frame may not lie past the last input frame: 5 frames at step 2 give floor(4
    // / 2) + 1 = 3, read at 0, 2 and 4.
    return static_cast<size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
}

namespace {

// Used in both directions, so -1..1 maps to -32767..32767. An input of -32768 reads as slightly
// below -1, and ToS16() clamps it back.
constexpr float S16_SCALE = 32767.0f;

// NaN and infinities become silence instead of reaching the integer rounding, where they have no
// valid result.
float Clamped(float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; }
int16_t ToS16(float s) { return static_cast<int16_t>(std::lround(Clamped(s) * S16_SCALE)); }

// Linear interpolation at `step` input frames per output frame, folding channels on the way; `read`
// turns an input sample into a float and `write` a float into an output sample.
template <typename In, typename Out, typename Read, typename Write>
std::vector<Out> ResampleWith(const std::vector<In>& interleaved, int inChannels, int outChannels, double step, Read read, Write write)
{
    if (inChannels <= 0 || outChannels <= 0) {
        return {};
    }
    // Integer division drops an incomplete last frame: 7 stereo samples make 3 frames.
    const size_t inFrames = interleaved.size() / static_cast<size_t>(inChannels);
    const size_t outFrames = PcmConvert::OutputFrames(inFrames, step);
    std::vector<Out> out(outFrames * static_cast<size_t>(outChannels));

    // One input frame folded to the output layout.
    auto frameSample = [&](size_t frame, int outChannel) -> float {
        const In* f = interleaved.data() + frame * static_cast<size_t>(inChannels);
        if (inChannels == 1) {
            return read(f[0]);
        }
        if (inChannels == outChannels) {
            return read(f[outChannel]);
        }
        // Any other pairing gives every output channel the same average: stereo 0.5 and -0.1
        // becomes 0.2, whether the output has one channel or four. Dividing by the count keeps the
        // result within the input's range.
        float sum = 0;
        for (int c = 0; c < inChannels; ++c) {
            sum += read(f[c]);
        }
        return sum / static_cast<float>(inChannels);
    };

    if (step == 1.0) {
        // Every output frame sits on an input frame: a plain copy through the channel fold.
        for (size_t i = 0; i < outFrames; ++i) {
            for (int c = 0; c < outChannels; ++c) {
                out[i * static_cast<size_t>(outChannels) + static_cast<size_t>(c)] = write(frameSample(i, c));
            }
        }
        return out;
    }
    // An empty input has zero output frames, so the loop never runs and inFrames - 1 below cannot
    // wrap around.
    for (size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * step;
        // Position 2.5 mixes frames 2 and 3 half and half. Both indices are capped at the last
        // frame, which has no successor and is blended with itself.
        const size_t a = std::min(static_cast<size_t>(position), inFrames - 1);
        const size_t b = std::min(a + 1, inFrames - 1);
        const float t = static_cast<float>(position - static_cast<double>(a));
        for (int c = 0; c < outChannels; ++c) {
            const float sa = frameSample(a, c);
            const float sb = frameSample(b, c);
            out[i * static_cast<size_t>(outChannels) + static_cast<size_t>(c)] = write(sa + (sb - sa) * t);
        }
    }
    return out;
}

float ReadFloat(float s) { return s; }
float ReadS16(int16_t s) { return static_cast<float>(s) / S16_SCALE; }
// Leaves floats unclamped, so values beyond -1..1 survive Resample() and are limited only in
// Encode().
float WriteFloat(float s) { return s; }

} // namespace

std::vector<float> PcmConvert::Resample(const std::vector<float>& interleaved, int inChannels, int outChannels, double step)
{
    return ResampleWith<float, float>(interleaved, inChannels, outChannels, step, ReadFloat, WriteFloat);
}

std::vector<int16_t> PcmConvert::ResampleToS16(const std::vector<float>& interleaved, int inChannels, int outChannels, double step)
{
    return ResampleWith<float, int16_t>(interleaved, inChannels, outChannels, step, ReadFloat, ToS16);
}

std::vector<int16_t> PcmConvert::ResampleS16(const std::vector<int16_t>& interleaved, int inChannels, int outChannels, double step)
{
    return ResampleWith<int16_t, int16_t>(interleaved, inChannels, outChannels, step, ReadS16, ToS16);
}

std::vector<float> PcmConvert::DecodeS16(const std::vector<int16_t>& interleaved, int inChannels, int outChannels)
{
    return ResampleWith<int16_t, float>(interleaved, inChannels, outChannels, 1.0, ReadS16, WriteFloat);
}

std::optional<std::vector<uint8_t>> PcmConvert::Encode(const std::vector<float>& samples, uint16_t sdlFormat)
{
    std::vector<uint8_t> bytes;
    auto clamp = Clamped;
    switch (sdlFormat) {
    case AUDIO_S16SYS: {
        bytes.resize(samples.size() * sizeof(int16_t));
        for (size_t i = 0; i < samples.size(); ++i) {
            const int16_t v = ToS16(samples[i]);
            std::memcpy(bytes.data() + i * sizeof(v), &v, sizeof(v));
        }
        return bytes;
    }
    case AUDIO_S32SYS: {
        bytes.resize(samples.size() * sizeof(int32_t));
        for (size_t i = 0; i < samples.size(); ++i) {
            // Computed in double because a float cannot hold 2147483647: it would round up to
            // 2147483648, and a full-scale sample would overflow the int32_t.
            const auto v = static_cast<int32_t>(std::llround(static_cast<double>(clamp(samples[i])) * 2147483647.0));
            std::memcpy(bytes.data() + i * sizeof(v), &v, sizeof(v));
        }
        return bytes;
    }
    case AUDIO_F32SYS: {
        bytes.resize(samples.size() * sizeof(float));
        for (size_t i = 0; i < samples.size(); ++i) {
            const float v = clamp(samples[i]);
            std::memcpy(bytes.data() + i * sizeof(v), &v, sizeof(v));
        }
        return bytes;
    }
    default:
        return std::nullopt;
    }
}
