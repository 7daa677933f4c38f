/*
 * Turns a clip's float samples or recipe into one 16-bit buffer in the device's layout and hands
 * the mixer chunks over it. RenderLocked does the single render under m_mutex, whichever thread
 * arrives first, and publishes it through m_state. ChunkFor is the playing side: it either queues
 * a slow render and returns nothing for now, or gets the buffer from HeldIn and caches one chunk
 * per rounded pitch. The chunk cache has no lock and belongs to the frame loop.
 */
#include "platform/audio/AudioClip.h"

#include <SDL_audio.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioChunk.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/ClipRenderQueue.h"
#include "platform/audio/PcmConvert.h"
#include "platform/runtime/Log.h"

namespace {

PcmLayout DeviceLayout() { return { AudioDevice::Frequency(), AudioDevice::OutputChannels() }; }

} // namespace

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
    clip->m_frames = samples.size() / static_cast<size_t>(channels);
    std::lock_guard lock(clip->m_mutex);
    // Capturing the local by reference works because RenderLocked runs the recipe and drops it
    // before this function returns.
    clip->m_recipe = [&samples] { return std::move(samples); };
    clip->RenderLocked(DeviceLayout());
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromRecipe(std::string name, int sampleRate, int channels, size_t frames, Recipe recipe, RenderOn renderOn)
{
    if (sampleRate <= 0 || channels <= 0 || frames == 0 || !recipe) {
        Log::Info("audio: clip \"" + name + "\" has no usable recipe");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->m_name = std::move(name);
    clip->m_frequency = sampleRate;
    clip->m_channels = channels;
    // The stated length is stored without running the recipe, so GetLength can answer before any
    // render; RenderLocked later makes the result fit it.
    clip->m_frames = frames;
    clip->m_renderOn = renderOn;
    clip->m_recipe = std::move(recipe);
    return clip;
}

AudioClip::~AudioClip() = default;

void AudioClip::RenderLocked(PcmLayout layout)
{
    if (m_pcm) {
        return;
    }
    std::vector<float> samples = m_recipe ? m_recipe() : std::vector<float> {};
    const size_t wanted = m_frames * static_cast<size_t>(m_channels);
    if (samples.size() != wanted) {
        Log::Info("audio: clip \"" + m_name + "\" rendered " + std::to_string(samples.size()) + " samples instead of " + std::to_string(wanted));
        samples.resize(wanted, 0.0f);
    }
    // The step is how many source frames pass per output frame: a 22050 Hz clip on a 44100 Hz
    // device gives 0.5, so twice as many frames come out.
    const double step = static_cast<double>(m_frequency) / layout.frequency;
    m_pcm = std::make_shared<const std::vector<int16_t>>(PcmConvert::ResampleToS16(samples, m_channels, layout.channels, step));
    m_layout = layout;
    // The recipe may hold what it renders from; it is never needed again.
    m_recipe = nullptr;
    // Stored last, with release order, so a thread that reads Rendered without the lock can count
    // on the buffer being there.
    m_state.store(State::Rendered, std::memory_order_release);
}

void AudioClip::Render()
{
    Render(DeviceLayout());
}

void AudioClip::Render(PcmLayout layout)
{
    std::lock_guard lock(m_mutex);
    RenderLocked(layout);
}

void AudioClip::RenderInBackground()
{
    State expected = State::Waiting;
    // Only the caller that moves the state from Waiting to Queued pushes the clip, so repeated
    // plays cannot queue it twice.
    if (!m_state.compare_exchange_strong(expected, State::Queued, std::memory_order_acq_rel)) {
        return;
    }
    // The queue keeps its own share, so a clip dropped by everyone else still renders safely.
    ClipRenderQueue::Push(shared_from_this(), DeviceLayout());
}

std::shared_ptr<const std::vector<int16_t>> AudioClip::HeldIn(PcmLayout layout)
{
    std::lock_guard lock(m_mutex);
    RenderLocked(layout);
    // The recipe is gone after the first render, so a new layout is made from the held buffer.
    // This also covers a device reopened while a queued render was using the old layout.
    if (m_pcm && !(m_layout == layout)) {
        // Voices still playing the old buffer keep their own share of it.
        const double step = static_cast<double>(m_layout.frequency) / layout.frequency;
        m_pcm = std::make_shared<const std::vector<int16_t>>(PcmConvert::ResampleS16(*m_pcm, m_layout.channels, layout.channels, step));
        m_layout = layout;
    }
    return m_pcm;
}

std::vector<float> AudioClip::GetSamples()
{
    // Render takes and releases m_mutex itself, so it must finish before the lock below; the mutex
    // is not recursive.
    Render();
    std::lock_guard lock(m_mutex);
    return m_pcm ? PcmConvert::DecodeS16(*m_pcm, m_layout.channels, m_channels) : std::vector<float> {};
}

float AudioClip::QuantizePitch(float pitch)
{
    if (!std::isfinite(pitch)) {
        return 1.0f;
    }
    // 1.234 becomes 1.23, 9 becomes 4 and 0.01 becomes 0.05.
    return std::round(std::clamp(pitch, MIN_PITCH, MAX_PITCH) * 100.0f) / 100.0f;
}

std::shared_ptr<AudioChunk> AudioClip::ChunkFor(float pitch)
{
    if (!AudioDevice::IsOpen()) {
        return nullptr;
    }
    if (AudioDevice::Format() != AUDIO_S16SYS) {
        Log::Info("audio: the device's sample format is not supported; clip \"" + m_name + "\" stays silent");
        return nullptr;
    }
    // The state is Queued or already Rendered after this call, which is how the channel pool tells
    // a wait from a failure. A FirstPlay clip goes on and renders inside HeldIn.
    if (!IsRendered() && m_renderOn == RenderOn::RenderThread) {
        RenderInBackground();
        return nullptr;
    }
    // Cached chunks were built for an earlier opening of the device, whose layout may have
    // differed.
    if (m_chunkEpoch != AudioDevice::Epoch()) {
        m_chunks.clear();
        m_chunkEpoch = AudioDevice::Epoch();
    }
    // An integer key avoids comparing floats: pitch 1.234 gives 123 and the plain pitch gives 100.
    const int key = static_cast<int>(std::lround(QuantizePitch(pitch) * 100.0f));
    if (auto it = m_chunks.find(key); it != m_chunks.end()) {
        return it->second;
    }
    // With 24 copies cached, the next new pitch empties the cache except for the plain copy.
    if (m_chunks.size() >= MAX_PITCH_COPIES) {
        // Voices hold their own reference, so dropping cached copies never cuts a sound.
        auto plain = m_chunks.find(100);
        std::shared_ptr<AudioChunk> keep = plain != m_chunks.end() ? plain->second : nullptr;
        m_chunks.clear();
        if (keep) {
            m_chunks.emplace(100, keep);
        }
    }

    const PcmLayout layout = DeviceLayout();
    std::shared_ptr<const std::vector<int16_t>> pcm = HeldIn(layout);
    if (!pcm) {
        return nullptr;
    }
    // Pitch 1 plays the held buffer itself; other pitches get a resampled copy of it.
    std::shared_ptr<AudioChunk> chunk = key == 100
        ? AudioChunk::Create(pcm, m_chunkEpoch)
        : AudioChunk::Create(std::make_shared<const std::vector<int16_t>>(PcmConvert::ResampleS16(*pcm, layout.channels, layout.channels, key / 100.0)), m_chunkEpoch);
    // A refused chunk is not cached, so the next play tries again.
    if (chunk) {
        m_chunks.emplace(key, chunk);
    }
    return chunk;
}

size_t AudioClip::HeldBytes() const
{
    size_t bytes = 0;
    // Used only to compare addresses once the lock is gone, never to read samples.
    const void* held = nullptr;
    {
        std::lock_guard lock(m_mutex);
        if (m_pcm) {
            held = m_pcm->data();
            bytes += m_pcm->size() * sizeof(int16_t);
        }
    }
    for (const auto& [key, chunk] : m_chunks) {
        // A chunk over the held buffer itself adds nothing.
        if (!chunk->Get() || chunk->Get()->abuf != held) {
            bytes += chunk->ByteCount();
        }
    }
    return bytes;
}
