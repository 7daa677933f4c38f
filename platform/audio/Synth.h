#pragma once
#include <cstddef>
#include <vector>

#include "platform/audio/SynthTone.h"

// A small additive synthesiser that renders notes into a mono float buffer of fixed length. In loop
// mode whatever runs past the end continues from the start, and the filters are run around the loop
// until they settle, so the buffer repeats without a seam.
class Synth {
public:
    enum class Mode { OneShot, Loop };

    Synth(int sampleRate, double seconds, Mode mode = Mode::OneShot);

    // Rounds a frequency to a whole number of cycles over the buffer, so a held note loops seamlessly.
    float LoopFrequency(float frequency) const;
    // A note `semitones` above (or below) the A at 440 Hz.
    static float NoteFrequency(float semitonesFromA4);

    void AddTone(const SynthTone& tone);
    void AddNoise(const SynthNoise& noise);
    // Adds `taps` echoes of what is in the buffer now, each `delaySeconds` later and `feedback` softer.
    void AddEcho(double delaySeconds, float feedback, int taps);
    void LowPass(float cutoffHz);
    // Adds another buffer of this rate, sample for sample, scaled by `gain`.
    void Mix(const Synth& other, float gain = 1.0f);
    // Raised-cosine fades; in loop mode they would break the seam, so they do nothing there.
    void FadeEdges(double inSeconds, double outSeconds);
    // Scales the buffer so its largest sample is `peak` (a silent buffer stays silent).
    void NormalizePeak(float peak);

    float Peak() const;
    int SampleRate() const { return m_rate; }
    size_t Size() const { return m_samples.size(); }
    const std::vector<float>& Samples() const { return m_samples; }
    std::vector<float> Take() { return std::move(m_samples); }

    // The envelope's level at time `t` after the note began, for a note held `duration` seconds.
    static float EnvelopeLevel(const SynthEnvelope& envelope, double duration, double t);

private:
    void Accumulate(long long index, float value);

    int m_rate { 44100 };
    Mode m_mode { Mode::OneShot };
    std::vector<float> m_samples;
};
