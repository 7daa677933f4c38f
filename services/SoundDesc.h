#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/runtime/Handle.h"

class AudioClip;
class AudioSource;

// A named sound of the scene's list: its clip, level and pitch with their random spread, and the pool
// source it last played on.
class SoundDesc {
public:
    std::string name;
    std::shared_ptr<AudioClip> clip;
    float volume { 1 };
    float volumeVariance { 0 };
    float pitch { 1 };
    float pitchVariance { 0 };
    Handle<AudioSource> source;

    // Plays the clip on `source` at volume × (1 ± volumeVariance/2) × vFactor and pitch × (1 ±
    // pitchVariance/2), looping or not, now or after `delay` seconds. Nothing without a source, or
    // when the level would be inaudible.
    void Play(float vFactor, float delay, bool loop);

    // Whether `source` is still playing what this record started on it; a pool source may have moved
    // on to another sound since.
    bool IsPlaying() const;
    // Stops this record's sound, and only its own: a source that has moved on is left alone.
    void Stop();

private:
    uint64_t m_playSerial { 0 };
};
