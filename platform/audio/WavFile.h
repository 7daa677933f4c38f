#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// 16-bit PCM RIFF/WAVE in memory: for exporting synthesised sounds to listen to and measure, and for
// reading packaged ones back.
class WavFile {
public:
    struct Pcm {
        int sampleRate { 44100 };
        int channels { 1 };
        std::vector<float> samples; // interleaved, -1..1
    };

    static std::string Encode(const std::vector<float>& samples, int sampleRate, int channels);
    // None for anything but a well-formed 16-bit PCM file.
    static std::optional<Pcm> Decode(std::string_view bytes);
};
