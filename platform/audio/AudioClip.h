#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class AudioChunk;

// The rate and channel count a clip's samples are held at: the open device's (its defaults while
// none is open). Samples are always signed 16-bit, the only format the device is opened with.
struct PcmLayout {
    int frequency { 44100 };
    int channels { 2 };

    bool operator==(const PcmLayout&) const = default;
};

// A sound, held once as 16-bit PCM in the open device's layout: the very buffer the mixer reads at
// pitch 1. A clip made from samples converts them at once and lets the floats go. A clip made from a
// recipe renders it the first time it is played or its samples are asked for, so a sound never played
// holds nothing but its name and length; the recipe runs exactly once, whoever asks first, and every
// other asker waits for that one render. A recipe too slow for a frame renders on the clip render
// thread instead: a play that comes first waits in the channel pool and starts at the first update
// after the render ends.
//
// Pitch is done by resampling the held buffer: a pitch of 2 plays the clip an octave up in half the
// time. Pitches are rounded to hundredths (under a fifth of a semitone), so a random pitch spread
// reuses a few dozen copies instead of making one per play. A device reopened in another layout gets
// the held buffer converted once.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr float MIN_PITCH = 0.05f;
    static constexpr float MAX_PITCH = 4.0f;
    // Pitch copies kept per clip before the cache is trimmed back to the plain one.
    static constexpr size_t MAX_PITCH_COPIES = 24;

    // Mono or interleaved float samples, -1..1, at the clip's own rate.
    using Recipe = std::function<std::vector<float>()>;
    // Where a recipe runs when the clip is first played.
    enum class RenderOn {
        FirstPlay, // inside the play call: for recipes well under a millisecond
        RenderThread, // on the clip render thread, the play waiting for it
    };

    // None for an empty buffer, a rate or channel count of 0 or below, or a sample count that is not
    // a whole number of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // `frames` is the length the recipe renders (a render of another length is cut or padded to it,
    // with a log line). None for no recipe, no frames, or a rate or channel count of 0 or below.
    static std::shared_ptr<AudioClip> FromRecipe(std::string name, int sampleRate, int channels, size_t frames, Recipe recipe, RenderOn renderOn = RenderOn::FirstPlay);

    const std::string& GetName() const { return m_name; }
    int GetFrequency() const { return m_frequency; }
    int GetChannels() const { return m_channels; }
    // Frames (one sample per channel each) at the clip's own rate; known before any render.
    size_t GetSampleCount() const { return m_frames; }
    // Seconds at pitch 1.
    float GetLength() const { return static_cast<float>(m_frames) / static_cast<float>(m_frequency); }

    bool IsRendered() const { return m_state.load(std::memory_order_acquire) == State::Rendered; }
    // Handed to the render thread and not finished yet.
    bool IsRendering() const { return m_state.load(std::memory_order_acquire) == State::Queued; }
    // Renders now on the calling thread, or waits for a render already running; any thread. The
    // first form renders in the device's layout.
    void Render();
    void Render(PcmLayout layout);
    // Hands the render to the render thread; nothing when rendered or handed over already.
    void RenderInBackground();

    // The held samples decoded to floats, at the rate they are held at, in the clip's own channel
    // count; renders first if need be. A copy, for export and inspection.
    std::vector<float> GetSamples();

    // The copy the open device plays at that pitch; none while no device is open, and none while the
    // render thread is still on it (the channel pool asks again).
    std::shared_ptr<AudioChunk> ChunkFor(float pitch);
    static float QuantizePitch(float pitch);
    size_t CachedChunkCount() const { return m_chunks.size(); }
    // Bytes of samples the clip holds: the 16-bit buffer and its pitched copies (copies only voices
    // still hold are not counted).
    size_t HeldBytes() const;

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

private:
    enum class State { Waiting, Queued, Rendered };

    AudioClip() = default;
    // The held buffer in `layout`, rendered or converted first if need be; takes the lock.
    std::shared_ptr<const std::vector<int16_t>> HeldIn(PcmLayout layout);
    // With m_mutex held.
    void RenderLocked(PcmLayout layout);

    std::string m_name;
    int m_frequency { 44100 };
    int m_channels { 1 };
    size_t m_frames { 0 };
    RenderOn m_renderOn { RenderOn::FirstPlay };

    // The recipe, the held buffer and its layout are shared with the render thread under m_mutex;
    // m_state tells the frame loop, without the lock, whether the buffer is there yet.
    mutable std::mutex m_mutex;
    Recipe m_recipe;
    std::shared_ptr<const std::vector<int16_t>> m_pcm;
    PcmLayout m_layout;
    std::atomic<State> m_state { State::Waiting };

    // Frame loop only. Keyed by pitch in hundredths.
    std::map<int, std::shared_ptr<AudioChunk>> m_chunks;
    uint64_t m_chunkEpoch { 0 };
};
