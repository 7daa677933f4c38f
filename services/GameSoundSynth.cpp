/*
 * Renders the game's sounds from code. Each recipe sizes a Synth by its length constant, adds
 * tones and noise, shapes the mix with echo or filters where it needs them, and sets the peak
 * last, because those steps change the level. One-shots end in Finish; the music loop sets its own
 * level and skips the edge fades. Pitches are written as semitones from A4 and become frequencies
 * through Note. The recipes keep no state here between calls.
 */
#include "services/GameSoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/audio/Synth.h"

namespace {

// Offsets in semitones from A4, not frequencies: C4 lies 9 below it, C5 3 above.
constexpr float C4 = -9;
constexpr float C5 = 3;

// Shared finish of every effect: fades so the ends are exact silence, then a level with headroom.
std::vector<float> Finish(Synth& synth, float peak = GameSoundSynth::EFFECT_PEAK)
{
    synth.FadeEdges(0.002, 0.012);
    // Measured after the fades, because a short sound may have its loudest sample inside a faded
    // edge and would otherwise end up below the requested peak.
    synth.NormalizePeak(peak);
    return synth.Take();
}

float Note(float semitonesFromA4) { return Synth::NoteFrequency(semitonesFromA4); }

} // namespace

size_t GameSoundSynth::Frames(double seconds)
{
    // As the synthesiser sizes its buffer.
    return static_cast<size_t>(std::llround(seconds * SAMPLE_RATE));
}

float GameSoundSynth::PentatonicSemitones(int degree)
{
    static constexpr std::array<int, 5> SCALE { 0, 2, 4, 7, 9 };
    // Integer division truncates towards zero, so negative degrees are shifted by 4 to round down,
    // which keeps the index within 0 to 4. Degree 7 gives octave 1, index 2 and -9 + 12 + 4 = 7,
    // E5; degree -1 gives octave -1, index 4 and -12, A3.
    const int octave = degree >= 0 ? degree / 5 : (degree - 4) / 5;
    const int index = degree - octave * 5;
    return C4 + 12.0f * static_cast<float>(octave) + static_cast<float>(SCALE[static_cast<size_t>(index)]);
}

std::vector<float> GameSoundSynth::Click()
{
    // A short wooden tick: a falling blip with a breath of filtered noise.
    Synth synth(SAMPLE_RATE, CLICK_SECONDS);
    SynthTone blip;
    blip.duration = 0.02;
    blip.frequency = 1700;
    blip.frequencyEnd = 1100;
    blip.wave = SynthWave::Triangle;
    blip.amplitude = 0.6f;
    blip.envelope = { 0.001f, 0.012f, 0.0f, 0.02f };
    synth.AddTone(blip);
    SynthNoise air;
    air.duration = 0.006;
    air.amplitude = 0.35f;
    // The two cut-offs leave a band from 1800 to 7000 Hz, so the noise adds air without rumble
    // under the blip.
    air.lowPassHz = 7000;
    air.highPassHz = 1800;
    air.envelope = { 0.0005f, 0.004f, 0.0f, 0.006f };
    // A constant seed, so nothing in the recipe varies from one render to the next.
    air.seed = 7;
    synth.AddNoise(air);
    // Below the default EFFECT_PEAK of 0.7, since this is among the most often heard sounds.
    return Finish(synth, 0.5f);
}

std::vector<float> GameSoundSynth::Merge(int step)
{
    // A round "bloop" that bends up into its note, with a softer octave sparkle on top.
    const int degree = std::clamp(step, 1, MERGE_STEPS) - 1;
    // Step 1 is degree 0, C4 at about 262 Hz; step 12 is degree 11, two octaves and a whole tone
    // higher, D6 at about 1175 Hz.
    const float f = Note(PentatonicSemitones(degree));
    Synth synth(SAMPLE_RATE, MERGE_SECONDS);
    SynthTone body;
    body.duration = 0.16;
    // The bend is relative to the note, so it spans the same interval at each step: for C4 it runs
    // from about 220 to 267 Hz.
    body.frequency = f * 0.84f;
    body.frequencyEnd = f * 1.02f;
    body.wave = SynthWave::Triangle;
    body.amplitude = 0.7f;
    body.envelope = { 0.004f, 0.1f, 0.25f, 0.12f };
    synth.AddTone(body);
    SynthTone sparkle;
    sparkle.start = 0.015;
    sparkle.duration = 0.06;
    sparkle.frequency = f * 2;
    sparkle.amplitude = 0.22f;
    sparkle.envelope = { 0.003f, 0.05f, 0.0f, 0.08f };
    synth.AddTone(sparkle);
    // Even the top step's sparkle, at about 2349 Hz, stays below this cut-off; what it softens is
    // the upper harmonics.
    synth.LowPass(6000);
    return Finish(synth);
}

std::vector<float> GameSoundSynth::Drop()
{
    // A soft landing: a low sine falling in pitch under a short muffled knock.
    Synth synth(SAMPLE_RATE, DROP_SECONDS);
    SynthTone thud;
    thud.duration = 0.09;
    // The pitch drops by about an octave and a half within 90 ms, which is what reads as weight
    // landing.
    thud.frequency = 170;
    thud.frequencyEnd = 60;
    thud.amplitude = 0.9f;
    thud.envelope = { 0.002f, 0.06f, 0.0f, 0.08f };
    synth.AddTone(thud);
    SynthNoise knock;
    knock.duration = 0.012;
    knock.amplitude = 0.5f;
    knock.lowPassHz = 1100;
    knock.envelope = { 0.001f, 0.01f, 0.0f, 0.02f };
    knock.seed = 11;
    synth.AddNoise(knock);
    return Finish(synth, 0.65f);
}

std::vector<float> GameSoundSynth::Combo()
{
    // A quick rising arpeggio that rings out.
    Synth synth(SAMPLE_RATE, COMBO_SECONDS);
    // C5, E5, G5 and C6: a major chord closed by its octave.
    const std::array<float, 4> notes { C5, C5 + 4, C5 + 7, C5 + 12 };
    for (size_t i = 0; i < notes.size(); ++i) {
        SynthTone tone;
        // Notes start 55 ms apart but last 80 ms, so each runs into the next.
        tone.start = 0.055 * static_cast<double>(i);
        tone.duration = 0.08;
        tone.frequency = Note(notes[i]);
        tone.wave = SynthWave::Triangle;
        tone.amplitude = 0.5f;
        tone.envelope = { 0.003f, 0.12f, 0.15f, 0.25f };
        synth.AddTone(tone);
        // Copied once the tone is complete, so it shares the start, length and envelope; only
        // pitch, wave and level change.
        SynthTone shimmer = tone;
        shimmer.frequency *= 2;
        shimmer.wave = SynthWave::Sine;
        shimmer.amplitude = 0.12f;
        synth.AddTone(shimmer);
    }
    // The delay is two note steps of 0.055 s, so the echo falls in time with the arpeggio. It
    // comes before the low-pass, which then softens the echoes too.
    synth.AddEcho(0.11, 0.3f, 2);
    synth.LowPass(7000);
    return Finish(synth);
}

std::vector<float> GameSoundSynth::LevelClear()
{
    // A bright fanfare: three quick notes up, then a held major chord with a gentle vibrato.
    Synth synth(SAMPLE_RATE, LEVEL_CLEAR_SECONDS);
    const std::array<float, 3> lead { C5, C5 + 4, C5 + 7 };
    for (size_t i = 0; i < lead.size(); ++i) {
        SynthTone tone;
        // The lead starts at 0, 0.11 and 0.22 s and its last note is held until 0.31 s, just
        // before the chord enters at 0.34 s. Moving one means moving the other.
        tone.start = 0.11 * static_cast<double>(i);
        tone.duration = 0.09;
        tone.frequency = Note(lead[i]);
        tone.wave = SynthWave::SoftSaw;
        tone.amplitude = 0.35f;
        tone.envelope = { 0.006f, 0.12f, 0.4f, 0.08f };
        synth.AddTone(tone);
    }
    const std::array<float, 4> chord { C5, C5 + 4, C5 + 7, C5 + 12 };
    for (size_t i = 0; i < chord.size(); ++i) {
        SynthTone tone;
        tone.start = 0.34;
        tone.duration = 0.55;
        tone.frequency = Note(chord[i]);
        // Only the root has the brighter saw; the upper notes stay softer so the four do not crowd
        // each other.
        tone.wave = i == 0 ? SynthWave::SoftSaw : SynthWave::Triangle;
        tone.amplitude = 0.3f;
        tone.envelope = { 0.01f, 0.3f, 0.55f, 0.45f };
        tone.vibratoHz = 5.5f;
        tone.vibratoCents = 9;
        synth.AddTone(tone);
    }
    SynthTone bass;
    // Enters with the chord, two octaves below its root, on C3.
    bass.start = 0.34;
    bass.duration = 0.5;
    bass.frequency = Note(C5 - 24);
    bass.amplitude = 0.35f;
    bass.envelope = { 0.01f, 0.4f, 0.4f, 0.4f };
    synth.AddTone(bass);
    synth.AddEcho(0.16, 0.25f, 2);
    synth.LowPass(5500);
    return Finish(synth);
}

std::vector<float> GameSoundSynth::GameOver()
{
    // A slow falling minor phrase that sags and fades.
    Synth synth(SAMPLE_RATE, GAME_OVER_SECONDS);
    // G4, E flat 4, C4 and G3: down a C minor chord to the fifth below.
    const std::array<float, 4> notes { C4 + 7, C4 + 3, C4, C4 - 5 };
    for (size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        SynthTone tone;
        tone.start = 0.22 * static_cast<double>(i);
        // The last note starts at 0.66 s and is held to 1.26 s, leaving 0.54 s of the 1.8 s length
        // for it to die away.
        tone.duration = last ? 0.6 : 0.16;
        tone.frequency = Note(notes[i]);
        // Only the last note is given an end pitch, 3 % lower: G3 sinks from about 196 to 190 Hz.
        tone.frequencyEnd = last ? tone.frequency * 0.97f : 0.0f;
        tone.wave = SynthWave::Triangle;
        tone.amplitude = 0.55f;
        tone.envelope = { 0.012f, last ? 0.5f : 0.15f, 0.3f, last ? 0.5f : 0.12f };
        tone.vibratoHz = last ? 4.0f : 0.0f;
        tone.vibratoCents = last ? 12.0f : 0.0f;
        synth.AddTone(tone);
        SynthTone under = tone;
        under.frequency /= 2;
        // Both ends of the slide are halved, so the lower voice stays exactly an octave under as
        // the last note sags; the 0 of the other notes stays 0.
        under.frequencyEnd /= 2;
        under.wave = SynthWave::Sine;
        under.amplitude = 0.25f;
        synth.AddTone(under);
    }
    synth.LowPass(2600);
    return Finish(synth, 0.6f);
}

std::vector<float> GameSoundSynth::Coin()
{
    // The classic two-note pickup, rounded off so it chimes instead of beeping.
    Synth synth(SAMPLE_RATE, COIN_SECONDS);
    SynthTone first;
    first.duration = 0.06;
    first.frequency = Note(C5 + 11); // B5
    first.wave = SynthWave::SoftSquare;
    first.amplitude = 0.45f;
    first.envelope = { 0.002f, 0.2f, 0.6f, 0.015f };
    synth.AddTone(first);
    // Starts as a copy, so wave and level match the first note; the start, length, pitch and
    // envelope are then replaced.
    SynthTone second = first;
    second.start = 0.07;
    second.duration = 0.08;
    second.frequency = Note(C5 + 16); // E6
    second.envelope = { 0.002f, 0.12f, 0.0f, 0.25f };
    synth.AddTone(second);
    synth.LowPass(6500);
    return Finish(synth, 0.55f);
}

std::vector<float> GameSoundSynth::MusicLoop()
{
    // Four bars of I–vi–IV–V in C at 120 beats a minute: a slow pad, a round bass and a soft
    // arpeggio with a dotted-eighth echo. Every tail past the end continues at the start.
    Synth synth(SAMPLE_RATE, MUSIC_SECONDS, Synth::Mode::Loop);
    // Kept apart so the echo can be applied to it alone. Length and mode match the main synth, so
    // the two line up when mixed and wrap at the same point.
    Synth arpeggio(SAMPLE_RATE, MUSIC_SECONDS, Synth::Mode::Loop);
    // Four bars of 2 s must fill MUSIC_SECONDS, and eight steps of 0.25 s must fill a bar;
    // changing one of these means changing the others.
    constexpr double BAR = 2.0;
    constexpr double EIGHTH = 0.25;
    struct Chord {
        float root;
        std::array<float, 3> tones;
    };
    const std::array<Chord, 4> chords { {
        { C4, { C4, C4 + 4, C4 + 7 } },         // C
        { C4 - 3, { C4 - 3, C4, C4 + 4 } },     // Am
        { C4 - 7, { C4 - 7, C4 - 3, C4 } },     // F
        { C4 - 5, { C4 - 5, C4 - 1, C4 + 2 } }, // G
    } };
    // Entries 0 to 2 pick a chord tone; 3 stands for the root an octave above entry 0.
    static constexpr std::array<int, 8> ARPEGGIO { 0, 1, 2, 3, 2, 1, 0, 1 };

    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const Chord& chord = chords[bar];
        const double at = BAR * static_cast<double>(bar);
        for (float semitones : chord.tones) {
            // Each chord tone sounds twice, 0.3 % flat and 0.3 % sharp. Around C4 the pair is
            // about 1.6 Hz apart, which gives the pad a slow beating.
            for (float detune : { 0.997f, 1.003f }) {
                SynthTone pad;
                pad.start = at;
                pad.duration = BAR;
                pad.frequency = Note(semitones) * detune;
                pad.wave = detune < 1 ? SynthWave::Triangle : SynthWave::Sine;
                pad.amplitude = 0.11f;
                pad.envelope = { 0.5f, 0, 1, 0.9f };
                synth.AddTone(pad);
            }
        }
        SynthTone bass;
        bass.start = at;
        bass.duration = BAR - 0.2;
        // An octave below the chord's root, which is already the pad's lowest tone.
        bass.frequency = Note(chord.root - 12);
        bass.amplitude = 0.3f;
        bass.envelope = { 0.04f, 0.8f, 0.45f, 0.35f };
        synth.AddTone(bass);

        for (size_t i = 0; i < ARPEGGIO.size(); ++i) {
            const int index = ARPEGGIO[i];
            // Plucks sit an octave above the pad. In the A minor bar the tones are -12, -9 and -5,
            // so the figure runs A4, C5, E5, A5, E5, C5, A4, C5.
            const float semitones = index < 3 ? chord.tones[static_cast<size_t>(index)] + 12 : chord.tones[0] + 24;
            SynthTone pluck;
            pluck.start = at + EIGHTH * static_cast<double>(i);
            pluck.duration = 0.05;
            pluck.frequency = Note(semitones);
            pluck.wave = SynthWave::Triangle;
            pluck.amplitude = 0.16f;
            pluck.envelope = { 0.006f, 0.22f, 0.0f, 0.3f };
            arpeggio.AddTone(pluck);
        }
    }
    // Only the arpeggio echoes; an echoed pad and bass would smear the chords.
    arpeggio.AddEcho(EIGHTH * 1.5, 0.32f, 3);
    // Mixed in after its echo, and before the filter and level, so both act on the whole.
    synth.Mix(arpeggio);
    synth.LowPass(3800);
    // No edge fades here: they would put a dip in the sound at each repeat.
    synth.NormalizePeak(MUSIC_PEAK);
    return synth.Take();
}
