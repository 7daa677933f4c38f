/*
 * Checks the synthesiser's envelope, its one-shot and loop modes, and the shaping steps that work
 * on the finished buffer. Notes are added first, and filters, fades and normalisation then change
 * the samples in place. In a loop the last sample is followed by the first, so several checks look
 * at that join.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/Synth.h"

TEST(Synth, EnvelopeRisesFromZeroAndReleasesToZero)
{
    const SynthEnvelope env { 0.01f, 0.1f, 0.5f, 0.05f };
    struct Case {
        double t;
        float expected;
    };
    const Case cases[] = {
        { -0.1, 0.0f },
        { 0.0, 0.0f },
        { 0.005, 0.5f },
        { 0.01, 1.0f },
        { 0.01 + 1e3, 0.5f }, // long past the decay: the sustain level (held note)
        { 0.2 + 0.05, 0.0f },
        { 5.0, 0.0f },
    };
    for (const Case& c : cases) {
        // The held-note case lies at about 1000 s and needs a note of 2000 s to be still
        // sustained; the others use 0.2 s, so their release ends at 0.25 s.
        const double duration = c.t > 100 ? 2e3 : 0.2;
        EXPECT_NEAR(Synth::EnvelopeLevel(env, duration, c.t), c.expected, 1e-4) << "t=" << c.t;
    }
    // The release starts from wherever the note was, without a step.
    const float before = Synth::EnvelopeLevel(env, 0.2, 0.2 - 1e-6);
    const float after = Synth::EnvelopeLevel(env, 0.2, 0.2 + 1e-6);
    EXPECT_NEAR(before, after, 1e-3);
}

TEST(Synth, OneShotNotesStopAtTheEndButLoopNotesWrapAround)
{
    SynthTone late;
    // The note starts 0.01 s before the end of a 0.1 s buffer and lasts 0.05 s, so most of it
    // falls past the end. The first 441 samples, 10 ms, show whether that part was dropped or
    // wrapped.
    late.start = 0.09;
    late.duration = 0.05;
    late.frequency = 441;
    late.envelope = { 0.002f, 0, 1, 0.01f };

    Synth oneShot(44100, 0.1);
    oneShot.AddTone(late);
    Synth loop(44100, 0.1, Synth::Mode::Loop);
    loop.AddTone(late);

    const auto head = [](const Synth& s) {
        float peak = 0;
        for (size_t i = 0; i < 441; ++i) {
            peak = std::max(peak, std::abs(s.Samples()[i]));
        }
        return peak;
    };
    EXPECT_EQ(head(oneShot), 0.0f);
    EXPECT_GT(head(loop), 0.3f) << "the note's tail continues at the start of the loop";
}

TEST(Synth, HeldLoopNotesAndFiltersJoinWithoutASeam)
{
    Synth loop(44100, 1.0, Synth::Mode::Loop);
    SynthTone pad;
    pad.duration = 2.0; // longer than the loop: sounds all the way round
    // Moves the pitch to a whole number of cycles per loop, 262 in 1 s, so the wave ends where it
    // began.
    pad.frequency = loop.LoopFrequency(261.7f);
    pad.wave = SynthWave::SoftSaw;
    pad.envelope = { 0, 0, 1, 0.001f };
    EXPECT_FLOAT_EQ(pad.frequency, 262.0f);
    loop.AddTone(pad);
    loop.LowPass(800);

    const auto& s = loop.Samples();
    float largestStep = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
    }
    // The largest step inside the buffer is the yardstick: the jump from the last sample back to
    // the first may exceed it by 5% at most.
    EXPECT_LE(std::abs(s.front() - s.back()), largestStep * 1.05f);
}

TEST(Synth, FadesAndNormalisationShapeTheBuffer)
{
    Synth synth(44100, 0.2);
    SynthTone tone;
    tone.duration = 0.3; // runs past the end, so only the fade can close it
    tone.frequency = 300;
    tone.amplitude = 3;
    tone.envelope = { 0, 0, 1, 0.01f };
    synth.AddTone(tone);
    synth.FadeEdges(0.002, 0.01);
    // Comes after the fade so that the peak is measured on the final shape; scaling leaves the
    // faded ends at zero.
    synth.NormalizePeak(0.8f);
    EXPECT_NEAR(synth.Peak(), 0.8f, 1e-6);
    EXPECT_EQ(synth.Samples().front(), 0.0f);
    EXPECT_EQ(synth.Samples().back(), 0.0f);

    Synth silent(44100, 0.1);
    // With a peak of 0 there is nothing to scale by, and the buffer has to stay silent.
    silent.NormalizePeak(0.8f);
    EXPECT_EQ(silent.Peak(), 0.0f);
}
