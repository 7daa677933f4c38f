/*
 * Hands out mixer channels as voices and tracks each one in the slot of the same index. Both Start
 * forms lead to Take, which picks a channel, stamps its slot with a fresh generation and starts
 * the sound at once if it may; otherwise Update starts it later through StartNow. A voice id is a
 * channel plus that generation, so Find turns away ids whose slot has been reused. Reset must come
 * first, since without slots a start returns an empty id. The end of a sound is noticed by polling
 * the mixer, not by a callback.
 */
#include "platform/audio/AudioChannelPool.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioChunk.h"
#include "platform/audio/AudioClip.h"
#include "platform/runtime/Log.h"

namespace {

int ToMixerVolume(float volume)
{
    // Clamping would let a NaN through to the rounding, so a volume that is not finite becomes
    // silence, infinity included.
    if (!std::isfinite(volume)) {
        return 0;
    }
    // The mixer's maximum is 128, so 0.5 becomes 64 and a volume above 1 becomes 128.
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The mixer marks a paused channel with the current tick count and reads a count of 0 as "not
// paused", so a pause within the first millisecond after SDL starts would be silently dropped and
// the sound would go on. Waiting out that millisecond keeps every pause real.
void PauseChannel(int channel)
{
    while (SDL_GetTicks64() == 0) {
        SDL_Delay(1);
    }
    Mix_Pause(channel);
}

// The clip's copy at `pitch`; none with `waiting` set while the render thread is still on the clip.
std::shared_ptr<AudioChunk> ChunkOrWait(AudioClip& clip, float pitch, bool& waiting)
{
    std::shared_ptr<AudioChunk> chunk = clip.ChunkFor(pitch);
    waiting = !chunk && clip.IsRendering();
    if (!chunk && !waiting) {
        // The render may have ended between the two questions.
        chunk = clip.ChunkFor(pitch);
    }
    return chunk && chunk->Get() ? chunk : nullptr;
}

} // namespace

void AudioChannelPool::Reset(int channels)
{
    Clear();
    const int allocated = Mix_AllocateChannels(std::max(channels, 1));
    // The slots follow the count the mixer granted, not the one asked for, so each slot index is a
    // real channel.
    m_slots.assign(static_cast<size_t>(std::max(allocated, 0)), Slot {});
    m_stolenCount = 0;
    if (m_globalPause && !m_slots.empty()) {
        PauseChannel(-1);
    }
}

void AudioChannelPool::Clear()
{
    if (!m_slots.empty()) {
        Mix_HaltChannel(-1);
    }
    // The generation counter is not reset here, so an id handed out before the clear cannot match
    // a slot filled after it.
    m_slots.clear();
}

const AudioChannelPool::Slot* AudioChannelPool::Find(AudioVoiceId voice) const
{
    if (voice.channel < 0 || voice.channel >= ChannelCount()) {
        return nullptr;
    }
    const Slot& slot = m_slots[static_cast<size_t>(voice.channel)];
    // If the voice with channel 2 and generation 5 was cut and the channel went to generation 9,
    // the old id finds nothing here and cannot stop or change the newer sound.
    if (slot.generation != voice.generation || slot.state == VoiceState::Idle) {
        return nullptr;
    }
    return &slot;
}

AudioChannelPool::Slot* AudioChannelPool::Find(AudioVoiceId voice)
{
    return const_cast<Slot*>(static_cast<const AudioChannelPool*>(this)->Find(voice));
}

bool AudioChannelPool::IsFinished(int channel, const Slot& slot) const
{
    // The mixer counts a paused channel as playing, so the global pause does not make a voice look
    // finished. A voice that is waiting, or paused by its source, does not count as finished
    // either.
    return slot.state == VoiceState::Playing && slot.started && Mix_Playing(channel) == 0;
}

void AudioChannelPool::Release(int, Slot& slot)
{
    slot.chunk.reset();
    slot.clip.reset();
    slot.state = VoiceState::Idle;
    slot.started = false;
}

int AudioChannelPool::PickChannel()
{
    for (int i = 0; i < ChannelCount(); ++i) {
        Slot& slot = m_slots[static_cast<size_t>(i)];
        if (slot.state == VoiceState::Idle) {
            return i;
        }
        // An ended sound is released on the spot, so its channel can be reused before the next
        // Update gets to it.
        if (IsFinished(i, slot)) {
            Release(i, slot);
            return i;
        }
    }
    // Every channel is busy: the sound started longest ago gives way.
    int oldest = 0;
    // Order numbers are given out in Take, so age counts from the request, and waiting or paused
    // voices can lose their channel too. With orders 7, 4 and 9, channel 1 gives way.
    for (int i = 1; i < ChannelCount(); ++i) {
        if (m_slots[static_cast<size_t>(i)].order < m_slots[static_cast<size_t>(oldest)].order) {
            oldest = i;
        }
    }
    Slot& slot = m_slots[static_cast<size_t>(oldest)];
    if (slot.started) {
        Mix_HaltChannel(oldest);
    }
    Release(oldest, slot);
    ++m_stolenCount;
    return oldest;
}

void AudioChannelPool::StartNow(int channel, Slot& slot)
{
    if (!slot.chunk) {
        bool waiting = false;
        slot.chunk = slot.clip ? ChunkOrWait(*slot.clip, slot.pitch, waiting) : nullptr;
        if (!slot.chunk) {
            // While the render is still running the slot stays Scheduled and Update tries again. A
            // clip that cannot give a chunk frees the slot, and Take reads the Idle state as a
            // failed start.
            if (!waiting) {
                Release(channel, slot);
            }
            return;
        }
        slot.clip.reset();
    }
    // A mixer channel keeps the volume of its previous sound, so this one's is set before it
    // plays.
    Mix_Volume(channel, slot.volume);
    if (Mix_PlayChannel(channel, slot.chunk->Get(), slot.loop ? -1 : 0) < 0) {
        Log::Info(std::string("audio: cannot play a sound: ") + Mix_GetError());
        Release(channel, slot);
        return;
    }
    slot.state = VoiceState::Playing;
    slot.started = true;
}

AudioVoiceId AudioChannelPool::Start(std::shared_ptr<AudioChunk> chunk, bool loop, float volume, double startAt, double now)
{
    if (!chunk || !chunk->Get()) {
        return {};
    }
    return Take(std::move(chunk), nullptr, 1, loop, volume, startAt, now);
}

AudioVoiceId AudioChannelPool::Start(const std::shared_ptr<AudioClip>& clip, float pitch, bool loop, float volume, double startAt, double now)
{
    if (m_slots.empty() || !clip) {
        return {};
    }
    bool waiting = false;
    std::shared_ptr<AudioChunk> chunk = ChunkOrWait(*clip, pitch, waiting);
    if (chunk) {
        // The chunk is already resampled, so a plain 1 is passed on; only a voice still waiting
        // for its clip needs the real pitch.
        return Take(std::move(chunk), nullptr, 1, loop, volume, startAt, now);
    }
    if (waiting) {
        return Take(nullptr, clip, pitch, loop, volume, startAt, now);
    }
    return {};
}

AudioVoiceId AudioChannelPool::Take(std::shared_ptr<AudioChunk> chunk, std::shared_ptr<AudioClip> clip, float pitch, bool loop, float volume, double startAt, double now)
{
    if (m_slots.empty()) {
        return {};
    }
    const int channel = PickChannel();
    Slot& slot = m_slots[static_cast<size_t>(channel)];
    slot.generation = m_nextGeneration++;
    slot.chunk = std::move(chunk);
    slot.clip = std::move(clip);
    slot.pitch = pitch;
    slot.loop = loop;
    slot.volume = ToMixerVolume(volume);
    slot.startAt = startAt;
    slot.order = m_nextOrder++;
    slot.started = false;
    slot.state = VoiceState::Scheduled;
    // Under the global pause nothing is given to the mixer, because a newly played channel would
    // sound in spite of the pause.
    if (startAt <= now && !m_globalPause) {
        StartNow(channel, slot);
        if (slot.state == VoiceState::Idle) {
            return {};
        }
    }
    return { channel, slot.generation };
}

void AudioChannelPool::Stop(AudioVoiceId voice)
{
    Slot* slot = Find(voice);
    if (!slot) {
        return;
    }
    if (slot->started) {
        Mix_HaltChannel(voice.channel);
    }
    Release(voice.channel, *slot);
}

void AudioChannelPool::Pause(AudioVoiceId voice)
{
    Slot* slot = Find(voice);
    // A sound that has ended but is not yet released must not turn Paused: IsFinished looks only
    // at Playing slots, so the slot would stay busy until it was resumed, stopped or taken over.
    if (!slot || slot->state == VoiceState::Paused || IsFinished(voice.channel, *slot)) {
        return;
    }
    if (slot->started) {
        PauseChannel(voice.channel);
    }
    slot->state = VoiceState::Paused;
}

void AudioChannelPool::Resume(AudioVoiceId voice, double now)
{
    Slot* slot = Find(voice);
    if (!slot || slot->state != VoiceState::Paused) {
        return;
    }
    // Paused before it ever sounded, so the mixer has nothing to resume. The voice goes back to
    // waiting and starts here if its time has already come.
    if (!slot->started) {
        slot->state = VoiceState::Scheduled;
        if (slot->startAt <= now && !m_globalPause) {
            StartNow(voice.channel, *slot);
        }
        return;
    }
    slot->state = VoiceState::Playing;
    // During the global pause only the state changes; SetGlobalPause later resumes the channel
    // because its slot is Playing.
    if (!m_globalPause) {
        Mix_Resume(voice.channel);
    }
}

void AudioChannelPool::SetVolume(AudioVoiceId voice, float volume)
{
    Slot* slot = Find(voice);
    if (!slot) {
        return;
    }
    slot->volume = ToMixerVolume(volume);
    // A voice that has not started keeps the value in its slot, and StartNow applies it.
    if (slot->started) {
        Mix_Volume(voice.channel, slot->volume);
    }
}

bool AudioChannelPool::IsActive(AudioVoiceId voice) const
{
    const Slot* slot = Find(voice);
    return slot && !IsFinished(voice.channel, *slot);
}

bool AudioChannelPool::IsPaused(AudioVoiceId voice) const
{
    const Slot* slot = Find(voice);
    return slot && slot->state == VoiceState::Paused;
}

AudioChannelPool::VoiceState AudioChannelPool::GetState(AudioVoiceId voice) const
{
    const Slot* slot = Find(voice);
    if (!slot || IsFinished(voice.channel, *slot)) {
        return VoiceState::Idle;
    }
    return slot->state;
}

void AudioChannelPool::Update(double now)
{
    for (int i = 0; i < ChannelCount(); ++i) {
        Slot& slot = m_slots[static_cast<size_t>(i)];
        if (IsFinished(i, slot)) {
            Release(i, slot);
        } else if (slot.state == VoiceState::Scheduled && slot.startAt <= now && !m_globalPause) {
            StartNow(i, slot);
        }
    }
}

void AudioChannelPool::SetGlobalPause(bool paused, double now)
{
    m_globalPause = paused;
    if (m_slots.empty()) {
        return;
    }
    if (paused) {
        PauseChannel(-1);
        return;
    }
    // Channels a source paused itself stay paused.
    for (int i = 0; i < ChannelCount(); ++i) {
        const Slot& slot = m_slots[static_cast<size_t>(i)];
        if (slot.state == VoiceState::Playing && slot.started) {
            Mix_Resume(i);
        }
    }
    // Voices that came due during the pause start now instead of at the next frame's update.
    Update(now);
}

int AudioChannelPool::BusyCount() const
{
    int busy = 0;
    for (int i = 0; i < ChannelCount(); ++i) {
        const Slot& slot = m_slots[static_cast<size_t>(i)];
        if (slot.state != VoiceState::Idle && !IsFinished(i, slot)) {
            ++busy;
        }
    }
    return busy;
}

bool AudioChannelPool::IsChannelSounding(int channel) const
{
    if (channel < 0 || channel >= ChannelCount()) {
        return false;
    }
    // Mix_Playing is also true for a paused channel, so both questions are needed.
    return Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}
