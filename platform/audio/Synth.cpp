/*
 * Builds sounds by adding into one fixed-length buffer of float samples. Tones, noise and echoes
 * pile up on what is already there, while the filter, fades and normalizing reshape whatever has
 * been added so far, so the order of calls changes the result. In loop mode, sound running past
 * the end wraps to the start; otherwise it is cut off. Tones and noise share EnvelopeLevel() for
 * their loudness over time.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double TWO_PI = 2.0 * std::numbers::pi;

struct Harmonic {
    int number;
    float gain;
};

// The partials of each shape, already scaled so the sum peaks near 1.
std::vector<Harmonic> HarmonicsOf(SynthWave wave)
{
    switch (wave) {
    case SynthWave::Sine:
        return { { 1, 1.0f } };
    case SynthWave::Triangle:
        // The gains fall roughly with the square of the harmonic number (0.81 / 9 = 0.09) and
        // alternate in sign, which gives the straight slopes of a triangle.
        return { { 1, 0.81f }, { 3, -0.09f }, { 5, 0.0324f }, { 7, -0.0165f } };
    case SynthWave::SoftSquare: {
        std::vector<Harmonic> h;
        for (int n = 1; n <= 9; n += 2) {
            // Odd harmonics only, as in a square wave, with an exponential that dulls the upper
            // ones further: harmonic 3 gets 0.25 × 0.70, about 0.17.
            h.push_back({ n, static_cast<float>(0.75 / n * std::exp(-0.18 * (n - 1))) });
        }
        return h;
    }
    case SynthWave::SoftSaw: {
        std::vector<Harmonic> h;
        for (int n = 1; n <= 8; ++n) {
            h.push_back({ n, static_cast<float>(0.55 / n * std::exp(-0.12 * (n - 1))) });
        }
        return h;
    }
    }
    return { { 1, 1.0f } };
}

// Rises from 0 to 1 with zero slope at both ends, passing 0.5 halfway, so fades built on it begin
// and end without a corner. Inputs outside 0..1 are held at the ends.
float RaisedCosine(double x)
{
    return static_cast<float>(0.5 * (1.0 - std::cos(std::numbers::pi * std::clamp(x, 0.0, 1.0))));
}

} // namespace

Synth::Synth(int sampleRate, double seconds, Mode mode)
    : m_rate(sampleRate > 0 ? sampleRate : 44100)
    , m_mode(mode)
{
    const double length = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    // Half a second at 44100 Hz makes 22050 samples. A negative or non-finite length leaves the
    // buffer empty, a case the other methods have to allow for.
    m_samples.assign(static_cast<size_t>(std::llround(length * m_rate)), 0.0f);
}

float Synth::NoteFrequency(float semitonesFromA4)
{
    // Twelve semitones double the frequency: 12 gives 880 Hz and -12 gives 220 Hz.
    return static_cast<float>(440.0 * std::pow(2.0, semitonesFromA4 / 12.0));
}

float Synth::LoopFrequency(float frequency) const
{
    if (m_samples.empty()) {
        return frequency;
    }
    const double seconds = static_cast<double>(m_samples.size()) / m_rate;
    // Rounds to a whole number of cycles, at least one, so the wave meets itself at the loop's
    // seam: 100.4 Hz over 2 s is 200.8 cycles, which becomes 201, or 100.5 Hz.
    const double cycles = std::max(1.0, std::round(frequency * seconds));
    return static_cast<float>(cycles / seconds);
}

float Synth::EnvelopeLevel(const SynthEnvelope& envelope, double duration, double t)
{
    if (t < 0) {
        return 0;
    }
    // The level while the note is held: a smooth rise over the attack, then an exponential
    // approach to the sustain level. With sustain 0.5, one decay time after the attack it is 0.5 +
    // 0.5 × 0.37, about 0.68.
    auto held = [&](double at) -> double {
        if (envelope.attack > 0 && at < envelope.attack) {
            return RaisedCosine(at / envelope.attack);
        }
        if (envelope.decay <= 0) {
            return 1.0;
        }
        const double since = at - std::max(envelope.attack, 0.0f);
        return envelope.sustain + (1.0 - envelope.sustain) * std::exp(-since / envelope.decay);
    };
    if (t < duration) {
        return static_cast<float>(held(t));
    }
    // The 1 ms minimum avoids a division by zero and keeps a note without release from ending in a
    // hard step.
    const double release = std::max(envelope.release, 0.001f);
    const double r = (t - duration) / release;
    if (r >= 1) {
        return 0;
    }
    // The release starts from the level reached at the note's end, so a 0.05 s note with a 0.1 s
    // attack fades from 0.5 and does not jump to full level.
    return static_cast<float>(held(duration) * (1.0 - RaisedCosine(r)));
}

void Synth::Accumulate(long long index, float value)
{
    const auto size = static_cast<long long>(m_samples.size());
    if (size == 0) {
        return;
    }
    if (m_mode == Mode::Loop) {
        index %= size;
        // The remainder keeps the sign of the index, so -3 in a buffer of 100 stays -3 and needs
        // the size added to land on 97.
        if (index < 0) {
            index += size;
        }
    } else if (index < 0 || index >= size) {
        return;
    }
    m_samples[static_cast<size_t>(index)] += value;
}

void Synth::AddTone(const SynthTone& tone)
{
    if (!(tone.frequency > 0) || !(tone.duration >= 0)) {
        return;
    }
    // The release comes on top of the duration: 0.5 s plus 0.1 s at 44100 Hz is 26460 samples.
    const double total = tone.duration + std::max(tone.envelope.release, 0.001f);
    const auto count = static_cast<long long>(std::ceil(total * m_rate));
    const long long first = std::llround(tone.start * m_rate);
    const double glideEnd = tone.frequencyEnd > 0 ? tone.frequencyEnd : tone.frequency;
    const double vibratoSpan = std::pow(2.0, std::abs(tone.vibratoCents) / 1200.0);
    const double highest = std::max<double>(tone.frequency, glideEnd) * vibratoSpan;

    std::vector<Harmonic> harmonics;
    for (const Harmonic& h : HarmonicsOf(tone.wave)) {
        // Harmonics too near half the sample rate are left out, as they would fold back as false
        // tones. The test uses the highest pitch that glide and vibrato can reach: at 44100 Hz the
        // limit is 19845 Hz, so a steady 3000 Hz soft square keeps harmonics 1, 3 and 5.
        if (h.number * highest < 0.45 * m_rate) {
            harmonics.push_back(h);
        }
    }
    if (harmonics.empty()) {
        return;
    }

    // Harmonic n's sine comes from the first one by the Chebyshev recurrence
    // sin(nθ) = 2cosθ·sin((n-1)θ) − sin((n-2)θ), and the first one from a rotating phasor, so a sample
    // costs a few multiplications whatever the shape. Frequency, vibrato and envelope are evaluated
    // at the start of each short block; the envelope is interpolated linearly inside it.
    int topHarmonic = 1;
    for (const Harmonic& h : harmonics) {
        topHarmonic = std::max(topHarmonic, h.number);
    }
    // Indexed by harmonic number, with zero for absent ones, because the recurrence has to step
    // through every harmonic to reach the next.
    std::vector<double> gains(static_cast<size_t>(topHarmonic) + 1, 0.0);
    for (const Harmonic& h : harmonics) {
        gains[static_cast<size_t>(h.number)] = h.gain;
    }
    constexpr long long BLOCK = 16;
    // A constant factor per block makes the glide even in musical intervals. Its span includes the
    // release, so the end frequency is reached when the tone has died away, not at the end of its
    // duration.
    const double glidePerBlock = tone.frequencyEnd > 0 ? std::pow(glideEnd / tone.frequency, static_cast<double>(BLOCK) / (total * m_rate)) : 1.0;
    const bool vibrato = tone.vibratoHz > 0 && tone.vibratoCents != 0;
    const auto size = static_cast<long long>(m_samples.size());
    if (size == 0) {
        return;
    }

    long long index = first;
    if (m_mode == Mode::Loop) {
        index %= size;
        if (index < 0) {
            index += size;
        }
    }
    double sinPhase = 0;
    double cosPhase = 1;
    double baseFrequency = tone.frequency;
    float levelStart = EnvelopeLevel(tone.envelope, tone.duration, 0);
    for (long long block = 0; block < count; block += BLOCK) {
        const long long n = std::min(BLOCK, count - block);
        const double t = static_cast<double>(block) / m_rate;
        const float levelEnd = EnvelopeLevel(tone.envelope, tone.duration, static_cast<double>(block + n) / m_rate);
        double f = baseFrequency;
        if (vibrato) {
            // 1200 cents are an octave, so a depth of 50 moves the pitch up and down by a factor
            // of about 1.029.
            f *= std::exp2(tone.vibratoCents / 1200.0 * std::sin(TWO_PI * tone.vibratoHz * t));
        }
        baseFrequency *= glidePerBlock;
        const double step = TWO_PI * f / m_rate;
        const double cosStep = std::cos(step);
        const double sinStep = std::sin(step);
        const double amplitude = tone.amplitude;
        for (long long k = 0; k < n; ++k) {
            double value = gains[1] * sinPhase;
            double previous = 0;
            double current = sinPhase;
            const double twoCos = 2.0 * cosPhase;
            for (int h = 2; h <= topHarmonic; ++h) {
                const double next = twoCos * current - previous;
                previous = current;
                current = next;
                value += gains[static_cast<size_t>(h)] * current;
            }
            const double level = levelStart + (levelEnd - levelStart) * static_cast<double>(k) / static_cast<double>(n);
            // A tone that starts before the buffer has a negative index at first; those samples
            // are skipped while phase and envelope advance, so the remainder enters at the right
            // point.
            if (index >= 0 && index < size) {
                m_samples[static_cast<size_t>(index)] += static_cast<float>(value * amplitude * level);
            }
            // Held aside because the next line still needs the old cosine; overwriting it first
            // would distort the rotation.
            const double c = cosPhase * cosStep - sinPhase * sinStep;
            sinPhase = sinPhase * cosStep + cosPhase * sinStep;
            cosPhase = c;
            ++index;
            if (index == size) {
                // Without wrapping, no later sample can land in the buffer, so the rest of the
                // tone is skipped.
                if (m_mode != Mode::Loop) {
                    return;
                }
                index = 0;
            }
        }
        // Keep the phasor on the unit circle against rounding drift.
        const double norm = 1.0 / std::sqrt(sinPhase * sinPhase + cosPhase * cosPhase);
        sinPhase *= norm;
        cosPhase *= norm;
        levelStart = levelEnd;
    }
}

void Synth::AddNoise(const SynthNoise& noise)
{
    if (!(noise.duration >= 0)) {
        return;
    }
    const double total = noise.duration + std::max(noise.envelope.release, 0.001f);
    const auto count = static_cast<long long>(std::ceil(total * m_rate));
    const long long first = std::llround(noise.start * m_rate);
    // Coefficients of one-pole filters: 1000 Hz at 44100 Hz gives about 0.13. With no cutoff set,
    // 1 passes the input unchanged through the low-pass and 0 switches the high-pass off.
    const double lowA = noise.lowPassHz > 0 ? 1.0 - std::exp(-TWO_PI * noise.lowPassHz / m_rate) : 1.0;
    const double highA = noise.highPassHz > 0 ? 1.0 - std::exp(-TWO_PI * noise.highPassHz / m_rate) : 0.0;
    // Zero is a fixed point of xorshift and would yield the same value forever, so a zero seed
    // becomes 1.
    uint32_t state = noise.seed ? noise.seed : 1u;
    double low = 0;
    double highState = 0;
    for (long long i = 0; i < count; ++i) {
        // xorshift32: cheap, repeatable, and plenty random for a noise burst.
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        double x = static_cast<double>(state) / 2147483648.0 - 1.0;
        if (highA > 0) {
            // Tracks the slow part of the noise; subtracting it leaves the high frequencies.
            highState += highA * (x - highState);
            x -= highState;
        }
        low += lowA * (x - low);
        const double t = static_cast<double>(i) / m_rate;
        Accumulate(first + i, static_cast<float>(low * noise.amplitude * EnvelopeLevel(noise.envelope, noise.duration, t)));
    }
}

void Synth::AddEcho(double delaySeconds, float feedback, int taps)
{
    const auto delay = static_cast<long long>(std::llround(delaySeconds * m_rate));
    if (delay <= 0 || taps <= 0 || m_samples.empty()) {
        return;
    }
    // Every tap reads this copy, so echoes are not echoed again. With feedback 0.5, three taps add
    // the sound at 0.5, 0.25 and 0.125.
    const std::vector<float> dry = m_samples;
    float gain = 1;
    for (int k = 1; k <= taps; ++k) {
        gain *= feedback;
        for (size_t i = 0; i < dry.size(); ++i) {
            Accumulate(static_cast<long long>(i) + k * delay, dry[i] * gain);
        }
    }
}

void Synth::LowPass(float cutoffHz)
{
    if (!(cutoffHz > 0) || m_samples.empty()) {
        return;
    }
    const double a = 1.0 - std::exp(-TWO_PI * cutoffHz / m_rate);
    double y = 0;
    if (m_mode == Mode::Loop) {
        // Settle the filter on one lap first, so the output's end flows into its start.
        for (float x : m_samples) {
            y += a * (x - y);
        }
    }
    for (float& x : m_samples) {
        y += a * (x - y);
        x = static_cast<float>(y);
    }
}

void Synth::Mix(const Synth& other, float gain)
{
    // Adds sample by sample over the shorter of the two buffers; sample rates are not compared or
    // converted.
    const size_t count = std::min(m_samples.size(), other.m_samples.size());
    for (size_t i = 0; i < count; ++i) {
        m_samples[i] += other.m_samples[i] * gain;
    }
}

void Synth::FadeEdges(double inSeconds, double outSeconds)
{
    if (m_mode == Mode::Loop || m_samples.empty()) {
        return;
    }
    const size_t size = m_samples.size();
    // Capped at the buffer's length. Fades that overlap both apply, so samples in the shared
    // stretch are scaled twice.
    const auto fadeIn = std::min(size, static_cast<size_t>(std::llround(std::max(inSeconds, 0.0) * m_rate)));
    const auto fadeOut = std::min(size, static_cast<size_t>(std::llround(std::max(outSeconds, 0.0) * m_rate)));
    for (size_t i = 0; i < fadeIn; ++i) {
        m_samples[i] *= RaisedCosine(static_cast<double>(i) / static_cast<double>(fadeIn));
    }
    for (size_t j = 0; j < fadeOut; ++j) {
        // Counts back from the end, so the very last sample is multiplied by 0, as the first one
        // is by the fade-in.
        m_samples[size - 1 - j] *= RaisedCosine(static_cast<double>(j) / static_cast<double>(fadeOut));
    }
}

float Synth::Peak() const
{
    float peak = 0;
    for (float s : m_samples) {
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

void Synth::NormalizePeak(float peak)
{
    const float current = Peak();
    // A practically silent buffer is left alone, since dividing by its peak would blow up rounding
    // noise or divide by zero.
    if (current < 1e-9f) {
        return;
    }
    // Works in both directions: a peak of 0.5 with a target of 0.9 scales everything by 1.8.
    const float scale = peak / current;
    for (float& s : m_samples) {
        s *= scale;
    }
}
