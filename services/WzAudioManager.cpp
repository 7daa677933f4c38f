/*
 * Static calls forward to the single instance, which looks up a record by name, gives it the next
 * source of the ring and lets the record play itself. Two lists hold pointers into the sound list:
 * loops stay until stopped by a call, while saved sounds are also dropped by Update once they end.
 * Sources are created in Start, so nothing can play before it has run.
 */
#include "services/WzAudioManager.h"

#include <algorithm>
#include <limits>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"
#include "services/WzMusicSave.h"

namespace {

GameObject& RootOf(GameObject& object)
{
    // An object without a parent is its own root.
    GameObject* root = &object;
    while (root->GetParent()) {
        root = root->GetParent();
    }
    return *root;
}

bool Matches(const SoundDesc& desc, std::string_view s, bool isContains)
{
    return isContains ? desc.name.find(s) != std::string::npos : desc.name == s;
}

} // namespace

void WzAudioManager::Awake()
{
    if (instance && instance != this) {
        // The flag lets Start recognise this copy.
        m_duplicate = true;
        GameObject::Destroy(&GetGameObject());
        return;
    }
    instance = this;
    GameObject::DontDestroyOnLoad(&RootOf(GetGameObject()));
}

void WzAudioManager::Start()
{
    // A duplicate lives on until the end of its first frame; it must not take the instance meanwhile.
    if (m_duplicate) {
        return;
    }
    instance = this;
    if (m_audioSources.empty()) {
        for (int i = 0; i < SOURCE_COUNT; ++i) {
            m_audioSources.push_back(GetGameObject().AddComponent<AudioSource>());
        }
    }
    m_playingAudios.clear();
}

void WzAudioManager::Update()
{
    // The frame loop's own audio step may run too; starting due sounds twice is harmless.
    AudioDevice::Update();
    // Walking backwards keeps the indexes still to visit valid after an erase. A record also
    // counts as ended when another sound has taken over its source.
    for (size_t i = m_playingAudios.size(); i-- > 0;) {
        if (!m_playingAudios[i]->IsPlaying()) {
            m_playingAudios.erase(m_playingAudios.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void WzAudioManager::OnDestroy()
{
    // A destroyed duplicate must not silence the surviving manager's loops.
    if (instance != this) {
        return;
    }
    // Must come before the pointer is cleared, because StopAllSounds works through it and would
    // return at once.
    StopAllSounds();
    instance = nullptr;
}

SoundDesc* WzAudioManager::PlayNamed(std::string_view sound, float factor, float delay, bool loop)
{
    if (!WzMusicSave::SoundIsOn || m_audioSources.empty()) {
        return nullptr;
    }
    auto it = std::find_if(sounds.begin(), sounds.end(), [&](const SoundDesc& d) { return d.name == sound; });
    if (it == sounds.end()) {
        return nullptr;
    }
    SoundDesc& desc = *it;
    desc.source = m_audioSources[static_cast<size_t>(m_audioSourceIndex % SOURCE_COUNT)];
    // The index runs from 0 to 9 and wraps to 0. It advances even if the record then declines to
    // play an inaudible level.
    m_audioSourceIndex = (m_audioSourceIndex + 1) % SOURCE_COUNT;
    desc.Play(m_volumeFactor * factor, delay, loop);
    if (loop) {
        m_loopAudios.push_back(&desc);
    }
    // A returned record means the name was found, not that something is audible.
    return &desc;
}

SoundDesc* WzAudioManager::Play(std::string_view sound, float factor, float delay, bool loop)
{
    if (!WzMusicSave::SoundIsOn || !instance) {
        return nullptr;
    }
    return instance->PlayNamed(sound, factor, delay, loop);
}

SoundDesc* WzAudioManager::PlayAndSave(std::string_view sound, float factor, float delay, bool loop)
{
    SoundDesc* desc = Play(sound, factor, delay, loop);
    // A record replayed before it ended is already listed, so it is kept once.
    if (desc && std::find(instance->m_playingAudios.begin(), instance->m_playingAudios.end(), desc) == instance->m_playingAudios.end()) {
        instance->m_playingAudios.push_back(desc);
    }
    return desc;
}

SoundDesc* WzAudioManager::PlayRandom(std::string_view sound, int count, float factor, float delay, bool loop)
{
    const int n = Random::Range(0, 1000000);
    // With count 5 and n = 12 this gives 12 % 5 + 1 = 3, so "hit" becomes "hit03". A count of 0
    // sets no upper limit and uses n + 1.
    const int number = count == 0 ? n + 1 : n % count + 1;
    std::string name(sound);
    if (number >= 0 && number < 10) {
        name += '0';
    }
    name += std::to_string(number);
    return Play(name, factor, delay, loop);
}

std::string WzAudioManager::Random(std::string_view sound, int count)
{
    // At the largest int, count + 1 would overflow, so count itself is passed as the bound.
    const int number = count < std::numeric_limits<int>::max() ? Random::Range(1, count + 1) : Random::Range(1, count);
    return std::string(sound) + std::to_string(number);
}

void WzAudioManager::StopLoopSound(std::string_view s)
{
    if (!instance) {
        return;
    }
    auto& loops = instance->m_loopAudios;
    auto it = std::find_if(loops.begin(), loops.end(), [&](const SoundDesc* d) { return d->name == s; });
    if (it != loops.end()) {
        (*it)->Stop();
        loops.erase(it);
    }
}

void WzAudioManager::StopSound(std::string_view s, bool isContains)
{
    if (!instance) {
        return;
    }
    // Saved sounds are searched before loops, and the first match ends the search, so one call
    // stops at most one record.
    for (auto* list : { &instance->m_playingAudios, &instance->m_loopAudios }) {
        auto it = std::find_if(list->begin(), list->end(), [&](const SoundDesc* d) { return Matches(*d, s, isContains); });
        if (it != list->end()) {
            (*it)->Stop();
            list->erase(it);
            return;
        }
    }
}

void WzAudioManager::StopAllSounds()
{
    if (!instance) {
        return;
    }
    // Walks the loop list only; a saved sound that does not loop plays to its end and leaves its
    // list through Update.
    for (SoundDesc* desc : instance->m_loopAudios) {
        desc->Stop();
    }
    instance->m_loopAudios.clear();
}

void WzAudioManager::ButtonClicked()
{
    Play("click", 1, 0, false);
}
