/*
 * Checks the sample conversions, the input rules of AudioClip and the WAV reader and writer on
 * buffers small enough to work out by hand. No audio device is opened, so the results depend on
 * the arguments alone. Bad input is expected to come back as an empty result, not as an exception.
 */
#include <gtest/gtest.h>

#include <SDL_audio.h>

#include <cstdint>
#include <cstring>

#include "platform/audio/AudioClip.h"
#include "platform/audio/PcmConvert.h"
#include "platform/audio/WavFile.h"

TEST(PcmConvert, OutputLengthFollowsTheReadStep)
{
    struct Case {
        size_t frames;
        double step;
        size_t expected;
    };
    // Reading starts at frame 0, moves on by the step and stops at the last input frame, giving
    // floor((frames - 1) / step) + 1. For 101 frames at step 2 that is 51, for 100 at step 0.5 it
    // is 199. No frames or a step of 0 gives 0.
    const Case cases[] = {
        { 0, 1.0, 0 },
        { 1, 2.0, 1 },
        { 100, 1.0, 100 },
        { 100, 2.0, 50 },
        { 101, 2.0, 51 },
        { 100, 0.5, 199 },
        { 44100, 44100.0 / 48000.0, 47999 },
        { 10, 0.0, 0 },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PcmConvert::OutputFrames(c.frames, c.step), c.expected) << c.frames << " frames at step " << c.step;
    }
}

TEST(PcmConvert, ResampleInterpolatesAndMapsChannels)
{
    const std::vector<float> mono { 0.0f, 1.0f, 0.0f };
    // Mono to stereo repeats each value, and a step of 0.5 adds the midpoint between neighbours.
    // Stereo to mono averages the pair: (1 - 1) / 2 = 0.
    EXPECT_EQ(PcmConvert::Resample(mono, 1, 2, 1.0), (std::vector<float> { 0, 0, 1, 1, 0, 0 }));
    EXPECT_EQ(PcmConvert::Resample(mono, 1, 1, 0.5), (std::vector<float> { 0, 0.5f, 1, 0.5f, 0 }));
    const std::vector<float> stereo { 1.0f, -1.0f, 0.5f, 0.5f };
    EXPECT_EQ(PcmConvert::Resample(stereo, 2, 1, 1.0), (std::vector<float> { 0, 0.5f }));
    EXPECT_EQ(PcmConvert::Resample(stereo, 2, 2, 1.0), stereo);
}

TEST(PcmConvert, EncodeClampsToFullScaleAndRejectsUnknownFormats)
{
    const std::vector<float> samples { 1.5f, -1.5f, 0.5f, std::nanf("") };
    auto s16 = PcmConvert::Encode(samples, AUDIO_S16SYS);
    ASSERT_TRUE(s16);
    ASSERT_EQ(s16->size(), samples.size() * 2);
    int16_t values[4];
    std::memcpy(values, s16->data(), sizeof(values));
    EXPECT_EQ(values[0], 32767);
    // Full scale is symmetric, so the lowest value is -32767 and not -32768. Then 0.5 * 32767 =
    // 16383.5 rounds to 16384, and NaN becomes silence.
    EXPECT_EQ(values[1], -32767);
    EXPECT_EQ(values[2], 16384);
    EXPECT_EQ(values[3], 0);

    auto f32 = PcmConvert::Encode(samples, AUDIO_F32SYS);
    ASSERT_TRUE(f32);
    float floats[4];
    std::memcpy(floats, f32->data(), sizeof(floats));
    EXPECT_EQ(floats[0], 1.0f);
    EXPECT_EQ(floats[1], -1.0f);

    EXPECT_FALSE(PcmConvert::Encode(samples, AUDIO_U8));
}

TEST(AudioClip, RejectsBuffersThatAreNotWholeFrames)
{
    EXPECT_FALSE(AudioClip::FromSamples("empty", 44100, 1, {}));
    EXPECT_FALSE(AudioClip::FromSamples("rate", 0, 1, { 0.1f }));
    // Three values do not divide into two-channel frames.
    EXPECT_FALSE(AudioClip::FromSamples("odd", 44100, 2, { 0.1f, 0.2f, 0.3f }));
    auto clip = AudioClip::FromSamples("ok", 22050, 2, std::vector<float>(22050 * 2));
    ASSERT_TRUE(clip);
    // Counts frames, not values: 44100 values in two channels are 22050 frames, which last 1 s at
    // 22050 Hz.
    EXPECT_EQ(clip->GetSampleCount(), 22050u);
    EXPECT_FLOAT_EQ(clip->GetLength(), 1.0f);
    EXPECT_FALSE(clip->ChunkFor(1)) << "no device, no copy";
}

TEST(WavFile, RoundTripsAndRejectsDamagedFiles)
{
    const std::vector<float> samples { 0.0f, 0.5f, -0.5f, 1.0f };
    const std::string bytes = WavFile::Encode(samples, 22050, 2);
    // A 44-byte header, then 2 bytes per sample: 44 + 8 = 52.
    EXPECT_EQ(bytes.size(), 44u + samples.size() * 2);
    auto pcm = WavFile::Decode(bytes);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->sampleRate, 22050);
    EXPECT_EQ(pcm->channels, 2);
    ASSERT_EQ(pcm->samples.size(), samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Allows one 16-bit step of rounding loss.
        EXPECT_NEAR(pcm->samples[i], samples[i], 1.0 / 32767);
    }

    std::string truncated = bytes.substr(0, bytes.size() - 3);
    std::string notWave = bytes;
    // Bytes 8 to 11 of a RIFF file name its form, and byte 20 begins the format tag, where 3 means
    // float samples. Each copy is damaged in one place only.
    notWave.replace(8, 4, "AVI ");
    std::string floatFormat = bytes;
    floatFormat[20] = 3;
    for (const std::string& broken : { std::string(), truncated, notWave, floatFormat, std::string("RIFF") }) {
        EXPECT_FALSE(WavFile::Decode(broken));
    }
}
