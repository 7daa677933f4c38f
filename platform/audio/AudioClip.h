#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class AudioChunk;

// A sound held in memory as float PCM (interleaved, -1..1) at its own rate. Clips are shared by every
// source and sound record that names them. The device-format copies the mixer plays are built on first
// use, one per pitch, and rebuilt when the device reopens in another format.
//
// Pitch is done by resampling: a pitch of 2 plays the clip an octave up in half the time. Pitches are
// rounded to hundredths (under a fifth of a semitone), so a random pitch spread reuses a few dozen
// copies instead of making one per play.
class AudioClip {
public:
    static constexpr float MIN_PITCH = 0.05f;
    static constexpr float MAX_PITCH = 4.0f;
    // Pitch copies kept per clip before the cache is trimmed back to the plain one.
    static constexpr size_t MAX_PITCH_COPIES = 24;

    // None for an empty buffer, a rate or channel count of 0 or below, or a sample count that is not
    // a whole number of frames.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& GetName() const { return m_name; }
    int GetFrequency() const { return m_frequency; }
    int GetChannels() const { return m_channels; }
    // Frames (one sample per channel each).
    size_t GetSampleCount() const { return m_samples.size() / static_cast<size_t>(m_channels); }
    // Seconds at pitch 1.
    float GetLength() const { return static_cast<float>(GetSampleCount()) / static_cast<float>(m_frequency); }
    const std::vector<float>& GetSamples() const { return m_samples; }

    // The copy the open device plays at that pitch; none while no device is open.
    std::shared_ptr<AudioChunk> ChunkFor(float pitch);
    static float QuantizePitch(float pitch);
    size_t CachedChunkCount() const { return m_chunks.size(); }

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;
    ~AudioClip();

private:
    AudioClip() = default;

    std::string m_name;
    int m_frequency { 44100 };
    int m_channels { 1 };
    std::vector<float> m_samples;
    // Keyed by pitch in hundredths.
    std::map<int, std::shared_ptr<AudioChunk>> m_chunks;
    uint64_t m_chunkEpoch { 0 };
};
