/*
 * Turns play, pause and volume requests into calls on the device's channel pool, holding voice ids
 * rather than channels. m_voice is the source's own sound and m_oneShots the layered ones. An id
 * can outlive its sound, so code that needs to know asks the pool with IsActive(). Volume passes
 * through EffectiveVolume() both when a sound starts and when the setting changes later.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioChannelPool.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/runtime/Clock.h"

AudioSource::~AudioSource()
{
    Stop();
}

float AudioSource::EffectiveVolume(float scale) const
{
    // Tested before the clamp, because std::clamp passes NaN through. Volume 1.5 with scale 0.5
    // gives 1 × 0.5 = 0.5; the scale has no upper limit here.
    if (m_mute || !std::isfinite(m_volume) || !std::isfinite(scale)) {
        return 0;
    }
    return std::clamp(m_volume, 0.0f, 1.0f) * std::max(scale, 0.0f);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip)
{
    if (clip == m_clip) {
        return;
    }
    // The old clip's sound does not go on under the new clip's name.
    if (m_voice.IsValid()) {
        // Only the source's own voice ends here; one-shots play on, since they were started with
        // clips of their own.
        AudioDevice::Pool().Stop(m_voice);
        m_voice = {};
    }
    m_clip = std::move(clip);
}

void AudioSource::SetVolume(float volume)
{
    m_volume = volume;
    if (!AudioDevice::IsOpen()) {
        return;
    }
    AudioDevice::Pool().SetVolume(m_voice, EffectiveVolume(1));
    // Each one-shot keeps its own scale, so at volume 0.5 a shot started with scale 0.5 drops to
    // 0.25.
    for (const OneShot& shot : m_oneShots) {
        AudioDevice::Pool().SetVolume(shot.voice, EffectiveVolume(shot.volumeScale));
    }
}

void AudioSource::SetMute(bool mute)
{
    m_mute = mute;
    // Passes the unchanged volume again to recompute every voice; m_volume survives the mute, so
    // unmuting restores it.
    SetVolume(m_volume);
}

void AudioSource::Start(float delaySeconds)
{
    // Counted even when nothing can start, so a caller holding an older serial sees that its sound
    // was replaced.
    ++m_playSerial;
    AudioChannelPool& pool = AudioDevice::Pool();
    if (m_voice.IsValid()) {
        pool.Stop(m_voice);
        m_voice = {};
    }
    m_paused = false;
    if (!m_clip || !AudioDevice::IsOpen()) {
        return;
    }
    const double now = Clock::UnscaledTime();
    // NaN, infinite and negative delays become 0, which makes the sound due now.
    const double delay = std::isfinite(delaySeconds) && delaySeconds > 0 ? delaySeconds : 0.0;
    m_voice = pool.Start(m_clip, m_pitch, m_loop, EffectiveVolume(1), now + delay, now);
}

void AudioSource::Play()
{
    Start(0);
}

void AudioSource::PlayDelayed(float seconds)
{
    Start(seconds);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale)
{
    if (!clip || !AudioDevice::IsOpen()) {
        return;
    }
    // Dropping ended shots before each addition keeps the list from growing with every sound
    // played.
    PruneOneShots();
    const double now = Clock::UnscaledTime();
    AudioVoiceId voice = AudioDevice::Pool().Start(clip, m_pitch, false, EffectiveVolume(volumeScale), now, now);
    if (voice.IsValid()) {
        m_oneShots.push_back({ voice, volumeScale });
    }
}

void AudioSource::Stop()
{
    m_paused = false;
    if (!AudioDevice::IsOpen()) {
        m_voice = {};
        m_oneShots.clear();
        return;
    }
    AudioChannelPool& pool = AudioDevice::Pool();
    pool.Stop(m_voice);
    m_voice = {};
    for (const OneShot& shot : m_oneShots) {
        pool.Stop(shot.voice);
    }
    m_oneShots.clear();
}

void AudioSource::Pause()
{
    if (!AudioDevice::IsOpen()) {
        return;
    }
    AudioChannelPool& pool = AudioDevice::Pool();
    PruneOneShots();
    // With nothing active the flag stays false, so pausing an idle source does not mark it paused.
    // The pruning above makes a non-empty list mean a live one-shot.
    if (!pool.IsActive(m_voice) && m_oneShots.empty()) {
        return;
    }
    m_paused = true;
    pool.Pause(m_voice);
    for (const OneShot& shot : m_oneShots) {
        pool.Pause(shot.voice);
    }
}

void AudioSource::UnPause()
{
    if (!m_paused) {
        return;
    }
    m_paused = false;
    if (!AudioDevice::IsOpen()) {
        return;
    }
    AudioChannelPool& pool = AudioDevice::Pool();
    const double now = Clock::UnscaledTime();
    pool.Resume(m_voice, now);
    for (const OneShot& shot : m_oneShots) {
        pool.Resume(shot.voice, now);
    }
}

bool AudioSource::IsPlaying() const
{
    if (m_paused || !AudioDevice::IsOpen()) {
        return false;
    }
    const AudioChannelPool& pool = AudioDevice::Pool();
    if (pool.IsActive(m_voice)) {
        return true;
    }
    return std::any_of(m_oneShots.begin(), m_oneShots.end(), [&](const OneShot& shot) { return pool.IsActive(shot.voice); });
}

int AudioSource::GetChannel() const
{
    // The id keeps its channel number after the sound has ended, so the number counts only while
    // the voice is active.
    if (!AudioDevice::IsOpen() || !AudioDevice::Pool().IsActive(m_voice)) {
        return -1;
    }
    return m_voice.channel;
}

void AudioSource::PruneOneShots()
{
    const AudioChannelPool& pool = AudioDevice::Pool();
    std::erase_if(m_oneShots, [&](const OneShot& shot) { return !pool.IsActive(shot.voice); });
}
