#pragma once
#include <cstdint>

// One sound started on a mixer channel. The generation tells a later sound on the same channel apart,
// so a source whose channel was taken over reads as stopped instead of controlling a stranger.
struct AudioVoiceId {
    int channel { -1 };
    uint64_t generation { 0 };

    bool IsValid() const { return channel >= 0; }
    bool operator==(const AudioVoiceId&) const = default;
};
