#pragma once
#include <cstdint>
#include <string>

class AudioChannelPool;

struct AudioDeviceSettings {
    int frequency { 44100 };
    int outputChannels { 2 };
    // Frames per mixing buffer: about 23 ms at 44.1 kHz, short enough for taps to feel immediate.
    int bufferFrames { 1024 };
    // The same for the silent driver of headless runs: its mixing thread sleeps a buffer's length
    // at a time, and closing the device waits for that sleep to end.
    int silentBufferFrames { 256 };
    // Mixer channels shared by every source; the oldest sound gives way when all are busy.
    int mixerChannels { 32 };
    // An audio driver to insist on; empty leaves the choice to the platform (SDL_AUDIODRIVER).
    std::string driver;
};

// The process's audio output. Until Open() succeeds, and for good when it fails (no sound card, a
// headless box), every source and clip is a silent no-op: the game never crashes or stalls for sound.
// The global pause silences everything, sounds started during the pause included, until it is lifted.
//
// Closing is split in two. Close() halts every channel under the mixer's lock, so from its return on
// no mixing callback reads a clip's samples and they may be freed; the output device itself is taken
// down by the next Open(), or by the process's end. Taking it down waits for its mixing thread, which
// sleeps out two more buffers (46 ms at 1024 frames) before it stops, and nobody is listening then.
class AudioDevice {
public:
    // Logs one line and answers false when no device could be opened.
    static bool Open(const AudioDeviceSettings& settings = {});
    // Returns at once; see the class comment.
    static void Close();
    static bool IsOpen();

    // The open device's format (defaults when closed).
    static int Frequency();
    static int OutputChannels();
    static uint16_t Format();
    // Changes at every successful Open(), so clips rebuild copies made for an earlier device.
    static uint64_t Epoch();

    // The global pause; it holds across Open() and Close().
    static void SetPaused(bool paused);
    static bool IsPaused();

    // Once per frame: starts delayed sounds that are due (on the unscaled clock) and frees channels whose
    // sound has ended. Calling it more than once a frame is harmless.
    static void Update();

    static AudioChannelPool& Pool();
};
