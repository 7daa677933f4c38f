#include "platform/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string_view>

#include "platform/audio/AudioChannelPool.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"

namespace {

struct DeviceState {
    bool open { false };
    bool paused { false };
    int frequency { 44100 };
    int outputChannels { 2 };
    uint16_t format { AUDIO_S16SYS };
    uint64_t epoch { 0 };
    AudioChannelPool pool;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

void LogUnavailable(const std::string& why)
{
    Log::Info("audio: no audio output (" + why + "); the game runs silent");
}

} // namespace

bool AudioDevice::Open(const AudioDeviceSettings& settings)
{
    DeviceState& state = State();
    if (state.open) {
        return true;
    }
    if (!settings.driver.empty()) {
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, settings.driver.c_str(), SDL_HINT_OVERRIDE);
    }
    const int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!settings.driver.empty()) {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    if (initResult != 0) {
        LogUnavailable(std::string("audio subsystem: ") + SDL_GetError());
        return false;
    }
    // No format changes allowed: the mixer converts, and clips are built for exactly this format.
    const char* driver = SDL_GetCurrentAudioDriver();
    const bool silent = driver && std::string_view(driver) == "dummy";
    const int bufferFrames = silent ? settings.silentBufferFrames : settings.bufferFrames;
    if (Mix_OpenAudioDevice(settings.frequency, AUDIO_S16SYS, settings.outputChannels, bufferFrames, nullptr, 0) != 0) {
        LogUnavailable(std::string("device: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    state.frequency = frequency > 0 ? frequency : settings.frequency;
    state.format = format;
    state.outputChannels = channels > 0 ? channels : settings.outputChannels;
    state.open = true;
    ++state.epoch;
    state.pool.Reset(settings.mixerChannels);
    state.pool.SetGlobalPause(state.paused, Clock::UnscaledTime());
    return true;
}

void AudioDevice::Close()
{
    DeviceState& state = State();
    if (!state.open) {
        return;
    }
    state.pool.Clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.open = false;
}

bool AudioDevice::IsOpen() { return State().open; }
int AudioDevice::Frequency() { return State().frequency; }
int AudioDevice::OutputChannels() { return State().outputChannels; }
uint16_t AudioDevice::Format() { return State().format; }
uint64_t AudioDevice::Epoch() { return State().epoch; }
bool AudioDevice::IsPaused() { return State().paused; }
AudioChannelPool& AudioDevice::Pool() { return State().pool; }

void AudioDevice::SetPaused(bool paused)
{
    DeviceState& state = State();
    state.paused = paused;
    if (state.open) {
        state.pool.SetGlobalPause(paused, Clock::UnscaledTime());
    }
}

void AudioDevice::Update()
{
    DeviceState& state = State();
    if (state.open) {
        state.pool.Update(Clock::UnscaledTime());
    }
}
