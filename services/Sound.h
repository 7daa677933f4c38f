#pragma once
#include <memory>

class AudioClip;

// A sound slot of the music and effects player: its clip and how many copies of it play right now.
struct Sound {
    std::shared_ptr<AudioClip> clip;
    int simultaneousPlayCount { 0 };
};
