#pragma once

// Band-limited shapes built from a few harmonics, so nothing aliases and nothing buzzes.
enum class SynthWave {
    Sine,
    // Odd harmonics at 1/n²: a mellow flute-like tone.
    Triangle,
    // Odd harmonics at 1/n, rolled off: a hollow, soft square.
    SoftSquare,
    // Every harmonic at 1/n, rolled off: a warm, brassy tone.
    SoftSaw,
};

// Attack to full level, then an exponential fall towards `sustain` with time constant `decay`, held
// until the note's duration ends, then a raised-cosine release to exactly zero. Every stage is smooth,
// so notes start and end without clicks.
struct SynthEnvelope {
    float attack { 0.005f };
    float decay { 0.15f };
    float sustain { 0.0f };
    float release { 0.05f };
};

// One note. It sounds from `start` for `duration` seconds plus its release.
struct SynthTone {
    double start { 0 };
    double duration { 0.2 };
    float frequency { 440 };
    // When above zero, the pitch glides exponentially to this frequency over the note's whole length.
    float frequencyEnd { 0 };
    SynthWave wave { SynthWave::Sine };
    float amplitude { 0.5f };
    SynthEnvelope envelope;
    float vibratoHz { 0 };
    float vibratoCents { 0 };
};

// A burst of noise through a one-pole low-pass (and optional high-pass): clicks, thuds, shakers.
struct SynthNoise {
    double start { 0 };
    double duration { 0.02 };
    float amplitude { 0.2f };
    float lowPassHz { 4000 };
    float highPassHz { 0 };
    SynthEnvelope envelope { 0.001f, 0.01f, 0.0f, 0.01f };
    unsigned seed { 1 };
};
