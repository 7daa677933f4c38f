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
    // Closed for the game, but the mixer and the output device are still up (silent), waiting for
    // the next Open() or the process's end to take them down.
    bool lingering { false };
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

// Takes down what Close() left running; this waits for the device's mixing thread to end.
void TakeDownLingering(DeviceState& state)
{
    if (!state.lingering) {
        return;
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    state.lingering = false;
}

} // namespace

bool AudioDevice::Open(const AudioDeviceSettings& settings)
{
    DeviceState& state = State();
    if (state.open) {
        return true;
    }
    // The mixer would reuse a device still up in the same format, and a new one must honour the new
    // settings, so what the last Close() left goes first.
    TakeDownLingering(state);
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
    // Halting runs under the mixer's lock and leaves no channel reading a sound, so every clip may go
    // as soon as this returns, though the device goes on mixing silence until it is taken down.
    state.pool.Clear();
    Mix_HaltChannel(-1);
    state.open = false;
    state.lingering = true;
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
