#include "services/SoundDesc.h"

#include <limits>

#include "platform/audio/AudioSource.h"
#include "platform/runtime/Random.h"

void SoundDesc::Play(float vFactor, float delay, bool loop)
{
    AudioSource* target = source.Get();
    if (!target) {
        return;
    }
    const float level = volume * (1 + Random::Range(-volumeVariance / 2, volumeVariance / 2)) * vFactor;
    // The gate looks at the level this play would set, not at whatever the shared pool source was
    // left at: a single silent play must not mute that source for every later sound.
    if (level <= std::numeric_limits<float>::denorm_min()) {
        return;
    }
    target->SetVolume(level);
    target->SetClip(clip);
    target->SetPitch(pitch * (1 + Random::Range(-pitchVariance / 2, pitchVariance / 2)));
    target->SetLoop(loop);
    if (delay > 0) {
        target->PlayDelayed(delay);
    } else {
        target->Play();
    }
    m_playSerial = target->GetPlaySerial();
}

bool SoundDesc::IsPlaying() const
{
    const AudioSource* target = source.Get();
    return target && target->GetPlaySerial() == m_playSerial && target->IsPlaying();
}

void SoundDesc::Stop()
{
    AudioSource* target = source.Get();
    if (target && target->GetPlaySerial() == m_playSerial) {
        target->Stop();
    }
}
