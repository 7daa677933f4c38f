#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Component.h"
#include "services/SoundDesc.h"

class AudioSource;

// The process's player of named sounds: a list set up with the scene, played over a ring of ten
// sources on its own object (an eleventh sound at once takes the first source back, cutting it).
// Looping sounds and sounds started with PlayAndSave can be stopped by name. The first manager
// survives scene loads; any later one removes itself.
class WzAudioManager : public Component {
public:
    static constexpr int SOURCE_COUNT = 10;

    static inline WzAudioManager* instance { nullptr };

    static float VolumeFactor() { return m_volumeFactor; }
    static void SetVolumeFactor(float factor) { m_volumeFactor = factor; }

    // Scene data: the named sounds. Records are referred to by address once playing, so the list is
    // filled before the first play and not resized afterwards.
    std::vector<SoundDesc> sounds;

    // Nothing when sound is switched off, without a manager, or for a name not in the list.
    static SoundDesc* Play(std::string_view sound, float factor = 1, float delay = 0, bool loop = false);
    // As Play, and remembered until it ends, so StopSound can find it.
    static SoundDesc* PlayAndSave(std::string_view sound, float factor = 1, float delay = 0, bool loop = false);
    // Plays `sound` followed by a random number from 1 to `count` written with at least two digits.
    static SoundDesc* PlayRandom(std::string_view sound, int count, float factor = 1, float delay = 0, bool loop = false);
    static void StopLoopSound(std::string_view s);
    // Stops the first remembered or looping sound named `s` (or whose name contains it).
    static void StopSound(std::string_view s, bool isContains);
    static void StopAllSounds();
    static void ButtonClicked();
    // `sound` followed by a random number from 1 to `count`, without leading zeros.
    static std::string Random(std::string_view sound, int count);

    const std::vector<AudioSource*>& AudioSources() const { return m_audioSources; }
    const std::vector<SoundDesc*>& LoopAudios() const { return m_loopAudios; }
    const std::vector<SoundDesc*>& PlayingAudios() const { return m_playingAudios; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    SoundDesc* PlayNamed(std::string_view sound, float factor, float delay, bool loop);

    static inline float m_volumeFactor { 1 };

    std::vector<AudioSource*> m_audioSources;
    int m_audioSourceIndex { 0 };
    bool m_duplicate { false };
    std::vector<SoundDesc*> m_loopAudios;
    std::vector<SoundDesc*> m_playingAudios;
};
