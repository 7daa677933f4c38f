#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioVoiceId.h"

class AudioChunk;
class AudioClip;

// The mixer's channels as voices. A new sound takes the first free channel; when every channel is
// busy it takes over the one started longest ago, cutting that sound. Sounds may wait for a start time
// (delayed play), for the end of the global pause and for their clip's render on the render thread;
// they start at the first Update() all three allow. Only the main thread calls in; the mixer thread
// only reads the channels it is given.
class AudioChannelPool {
public:
    enum class VoiceState { Idle, Scheduled, Playing, Paused };

    // Takes `channels` mixer channels (the device must be open); Clear() lets them go.
    void Reset(int channels);
    void Clear();

    // `startAt` is on the unscaled clock; a time not after `now` starts at once unless globally paused.
    AudioVoiceId Start(std::shared_ptr<AudioChunk> chunk, bool loop, float volume, double startAt, double now);
    // The clip's copy at `pitch`, or, while the render thread is still on the clip, a voice that waits
    // for it (none when the clip cannot be played at all).
    AudioVoiceId Start(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float volume, double startAt, double now);
    void Stop(AudioVoiceId voice);
    void Pause(AudioVoiceId voice);
    void Resume(AudioVoiceId voice, double now);
    void SetVolume(AudioVoiceId voice, float volume);

    // Waiting to start, sounding, or paused by its source (not merely by the global pause).
    bool IsActive(AudioVoiceId voice) const;
    bool IsPaused(AudioVoiceId voice) const;
    VoiceState GetState(AudioVoiceId voice) const;

    // Starts waiting voices that are due and lets finished ones go.
    void Update(double now);
    void SetGlobalPause(bool paused, double now);

    int ChannelCount() const { return static_cast<int>(m_slots.size()); }
    // Channels holding a sound (waiting, sounding or paused).
    int BusyCount() const;
    // True when the mixer is producing sound on the channel right now.
    bool IsChannelSounding(int channel) const;
    // How often a busy channel was taken over for a new sound since the pool was last Reset().
    int64_t StolenCount() const { return m_stolenCount; }

private:
    struct Slot {
        uint64_t generation { 0 };
        std::shared_ptr<AudioChunk> chunk;
        // Set while the voice waits for its clip's render; the chunk is made from it then.
        std::shared_ptr<AudioClip> clip;
        float pitch { 1 };
        VoiceState state { VoiceState::Idle };
        bool started { false };
        bool loop { false };
        int volume { 128 };
        double startAt { 0 };
        uint64_t order { 0 };
    };

    const Slot* Find(AudioVoiceId voice) const;
    Slot* Find(AudioVoiceId voice);
    bool IsFinished(int channel, const Slot& slot) const;
    int PickChannel();
    void StartNow(int channel, Slot& slot);
    AudioVoiceId Take(std::shared_ptr<AudioChunk> chunk, std::shared_ptr<AudioClip> clip, float pitch, bool loop, float volume, double startAt, double now);
    void Release(int channel, Slot& slot);

    std::vector<Slot> m_slots;
    uint64_t m_nextGeneration { 1 };
    uint64_t m_nextOrder { 1 };
    int64_t m_stolenCount { 0 };
    bool m_globalPause { false };
};
