#pragma once
#include <cstdint>
#include <vector>

// One decoded picture, converted to tightly packed RGBA (rows top first), and where it sits on the
// clip's continuous timeline: a looping clip's later rounds carry on counting instead of restarting.
struct VideoFrame {
    std::vector<uint8_t> rgba;
    int width { 0 };
    int height { 0 };
    double time { 0 };
    int64_t index { -1 };
};
