#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/AudioVoiceId.h"
#include "platform/runtime/Component.h"

class AudioClip;

// Plays clips on the device's shared channels. Play() restarts the source's own sound; PlayOneShot()
// layers extra copies that Stop() also ends. Volume and mute apply at once to everything the source is
// playing; pitch and loop take effect at the next Play(), because the mixer cannot change a sound it is
// already reading. Disabling or destroying the source stops it. Nothing plays on creation.
class AudioSource : public Component {
public:
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& GetClip() const { return m_clip; }
    void SetVolume(float volume);
    float GetVolume() const { return m_volume; }
    void SetPitch(float pitch) { m_pitch = pitch; }
    float GetPitch() const { return m_pitch; }
    void SetLoop(bool loop) { m_loop = loop; }
    bool IsLoop() const { return m_loop; }
    void SetMute(bool mute);
    bool IsMute() const { return m_mute; }

    void Play();
    // Starts after `seconds` of unscaled time (the frame loop's audio update starts it).
    void PlayDelayed(float seconds);
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    void Stop();
    void Pause();
    void UnPause();

    // True while the source's own sound or a one-shot waits, sounds or is held by the global pause;
    // false while the source itself is paused, and once another sound took its channel.
    bool IsPlaying() const;
    bool IsPaused() const { return m_paused; }
    // The channel of the source's own sound, or -1; for diagnostics and tests.
    int GetChannel() const;
    // Counts Play() calls, so a caller can tell whether the source still plays what it started.
    uint64_t GetPlaySerial() const { return m_playSerial; }

    ~AudioSource() override;

protected:
    void OnDisable() override { Stop(); }
    void OnDestroy() override { Stop(); }

private:
    struct OneShot {
        AudioVoiceId voice;
        float volumeScale { 1 };
    };

    void Start(float delaySeconds);
    float EffectiveVolume(float scale) const;
    void PruneOneShots();

    std::shared_ptr<AudioClip> m_clip;
    float m_volume { 1 };
    float m_pitch { 1 };
    bool m_loop { false };
    bool m_mute { false };
    bool m_paused { false };
    AudioVoiceId m_voice;
    std::vector<OneShot> m_oneShots;
    uint64_t m_playSerial { 0 };
};
