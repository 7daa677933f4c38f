#include "platform/audio/PcmConvert.h"

#include <SDL_audio.h>

#include <algorithm>
#include <cmath>
#include <cstring>

size_t PcmConvert::OutputFrames(size_t frames, double step)
{
    if (frames == 0 || !(step > 0)) {
        return 0;
    }
    return static_cast<size_t>(std::floor(static_cast<double>(frames - 1) / step)) + 1;
}

std::vector<float> PcmConvert::Resample(const std::vector<float>& interleaved, int inChannels, int outChannels, double step)
{
    if (inChannels <= 0 || outChannels <= 0) {
        return {};
    }
    const size_t inFrames = interleaved.size() / static_cast<size_t>(inChannels);
    const size_t outFrames = OutputFrames(inFrames, step);
    std::vector<float> out(outFrames * static_cast<size_t>(outChannels));

    // One input frame folded to the output layout.
    auto frameSample = [&](size_t frame, int outChannel) -> float {
        const float* f = interleaved.data() + frame * static_cast<size_t>(inChannels);
        if (inChannels == 1) {
            return f[0];
        }
        if (inChannels == outChannels) {
            return f[outChannel];
        }
        float sum = 0;
        for (int c = 0; c < inChannels; ++c) {
            sum += f[c];
        }
        return sum / static_cast<float>(inChannels);
    };

    for (size_t i = 0; i < outFrames; ++i) {
        const double position = static_cast<double>(i) * step;
        const size_t a = std::min(static_cast<size_t>(position), inFrames - 1);
        const size_t b = std::min(a + 1, inFrames - 1);
        const float t = static_cast<float>(position - static_cast<double>(a));
        for (int c = 0; c < outChannels; ++c) {
            const float sa = frameSample(a, c);
            const float sb = frameSample(b, c);
            out[i * static_cast<size_t>(outChannels) + static_cast<size_t>(c)] = sa + (sb - sa) * t;
        }
    }
    return out;
}

std::optional<std::vector<uint8_t>> PcmConvert::Encode(const std::vector<float>& samples, uint16_t sdlFormat)
{
    std::vector<uint8_t> bytes;
    auto clamp = [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; };
    switch (sdlFormat) {
    case AUDIO_S16SYS: {
        bytes.resize(samples.size() * sizeof(int16_t));
        for (size_t i = 0; i < samples.size(); ++i) {
            const auto v = static_cast<int16_t>(std::lround(clamp(samples[i]) * 32767.0f));
            std::memcpy(bytes.data() + i * sizeof(v), &v, sizeof(v));
        }
        return bytes;
    }
    case AUDIO_S32SYS: {
        bytes.resize(samples.size() * sizeof(int32_t));
        for (size_t i = 0; i < samples.size(); ++i) {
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
