#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioChunk.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/PcmConvert.h"
#include "platform/runtime/Log.h"

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels, std::vector<float> samples)
{
    if (sampleRate <= 0 || channels <= 0 || samples.empty() || samples.size() % static_cast<size_t>(channels) != 0) {
        Log::Info("audio: clip \"" + name + "\" has no usable samples");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_frequency = sampleRate;
    clip->m_channels = channels;
    clip->m_samples = std::move(samples);
    return clip;
}

AudioClip::~AudioClip() = default;

float AudioClip::QuantizePitch(float pitch)
{
    if (!std::isfinite(pitch)) {
        return 1.0f;
    }
    return std::round(std::clamp(pitch, MIN_PITCH, MAX_PITCH) * 100.0f) / 100.0f;
}

std::shared_ptr<AudioChunk> AudioClip::ChunkFor(float pitch)
{
    if (!AudioDevice::IsOpen()) {
        return nullptr;
    }
    if (m_chunkEpoch != AudioDevice::Epoch()) {
        m_chunks.clear();
        m_chunkEpoch = AudioDevice::Epoch();
    }
    const int key = static_cast<int>(std::lround(QuantizePitch(pitch) * 100.0f));
    if (auto it = m_chunks.find(key); it != m_chunks.end()) {
        return it->second;
    }
    if (m_chunks.size() >= MAX_PITCH_COPIES) {
        // Voices hold their own reference, so dropping cached copies never cuts a sound.
        auto plain = m_chunks.find(100);
        std::shared_ptr<AudioChunk> keep = plain != m_chunks.end() ? plain->second : nullptr;
        m_chunks.clear();
        if (keep) {
            m_chunks.emplace(100, keep);
        }
    }

    const double step = static_cast<double>(m_frequency) * key / 100.0 / AudioDevice::Frequency();
    const auto pcm = PcmConvert::Resample(m_samples, m_channels, AudioDevice::OutputChannels(), step);
    auto bytes = PcmConvert::Encode(pcm, AudioDevice::Format());
    if (!bytes) {
        Log::Info("audio: the device's sample format is not supported; clip \"" + m_name + "\" stays silent");
        return nullptr;
    }
    auto chunk = AudioChunk::Create(std::move(*bytes), m_chunkEpoch);
    if (chunk) {
        m_chunks.emplace(key, chunk);
    }
    return chunk;
}
