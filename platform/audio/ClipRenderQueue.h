#pragma once
#include <memory>

#include "platform/audio/AudioClip.h"

// One thread that renders the clips handed to it, oldest first, so a recipe too slow for a frame
// never runs inside one. The thread starts with the first clip and lives as long as the process; at
// the process's end it finishes the clip in hand and drops the rest.
class ClipRenderQueue {
public:
    // The clip renders in `layout` (the device's when it was handed over).
    static void Push(std::shared_ptr<AudioClip> clip, PcmLayout layout);
    // Waits until every clip handed over so far is rendered; for tests and benchmarks.
    static void Drain();
};
