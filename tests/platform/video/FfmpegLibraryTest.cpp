// The video libraries are mapped only once a video is opened, two decoders opening at once share
// one load, and libraries that cannot be loaded make every decoder fail cleanly with one logged line.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "platform/runtime/Log.h"
#include "platform/video/FfmpegLibrary.h"
#include "platform/video/VideoDecoder.h"

namespace {

const std::string VIDEO = FRANDLE_BINARY_DIR "/promo/videos/Blockaroo.mp4";

bool IsMapped(const std::string& library)
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find("/" + library) != std::string::npos;
}

// Waits for the condition with a generous bound of real time; false when it never held.
bool WaitFor(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// What a process that has opened no video yet sees while it opens its first; "" when all is as it
// should be.
std::string FirstVideoMapsTheLibraries()
{
    const std::string avcodec = FfmpegLibrary::DefaultNames().avcodec;
    if (IsMapped(avcodec)) {
        return avcodec + " is mapped before any video was opened";
    }
    VideoDecoder decoder(VIDEO, false);
    if (!WaitFor([&] { return decoder.IsReady() || decoder.GetState() == VideoDecoder::State::Failed; })
        || !decoder.IsReady()) {
        return "the video did not decode: " + decoder.TakeError();
    }
    if (!IsMapped(avcodec)) {
        return avcodec + " is not mapped while a video plays";
    }
    return "";
}

// Runs in a fresh process of its own.
void ExitZeroIfMappedOnlyAfterTheFirstVideo()
{
    const std::string fault = FirstVideoMapsTheLibraries();
    std::fprintf(stderr, "%s\n", fault.empty() ? "mapped once a video was opened" : fault.c_str());
    std::exit(fault.empty() ? 0 : 1);
}

TEST(FfmpegLibraryTest, LibrariesAreMappedOnlyOnceAVideoIsOpened)
{
    // The threadsafe style runs the statement in a newly started copy of this program, so whatever
    // earlier tests of this process opened does not count.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ExitZeroIfMappedOnlyAfterTheFirstVideo(), testing::ExitedWithCode(0), "mapped once a video was opened");
}

TEST(FfmpegLibraryTest, TwoDecodersOpeningAtOnceShareOneLoad)
{
    FfmpegLibrary library(FfmpegLibrary::DefaultNames());
    Log::Capture log;
    VideoDecoder first(VIDEO, false, library);
    VideoDecoder second(VIDEO, false, library);
    ASSERT_TRUE(WaitFor([&] { return first.IsReady() && second.IsReady(); }))
        << first.TakeError() << " / " << second.TakeError();
    EXPECT_TRUE(library.Load());
    EXPECT_EQ(library.GetError(), "");
    EXPECT_EQ(log.Count(), 0) << log.Text();
}

TEST(FfmpegLibraryTest, LibrariesThatCannotBeLoadedFailEveryDecoderWithOneLoggedLine)
{
    const FfmpegLibrary::Names found = FfmpegLibrary::DefaultNames();
    struct Case {
        const char* name;
        FfmpegLibrary::Names names;
        std::string error;
    };
    FfmpegLibrary::Names missing = found;
    missing.avcodec = "libfrandle-no-such-codec.so.0";
    FfmpegLibrary::Names withoutFunctions = found;
    withoutFunctions.swscale = found.avutil;
    const Case cases[] = {
        { "a missing library", missing, "cannot load libfrandle-no-such-codec.so.0" },
        { "a library without the functions", withoutFunctions, "cannot find sws_getCachedContext in " + found.avutil },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FfmpegLibrary library(c.names);
        Log::Capture log;
        VideoDecoder first(VIDEO, false, library);
        VideoDecoder second(VIDEO, true, library);
        ASSERT_TRUE(WaitFor([&] {
            return first.GetState() == VideoDecoder::State::Failed && second.GetState() == VideoDecoder::State::Failed;
        }));
        EXPECT_THAT(library.GetError(), testing::HasSubstr(c.error));
        EXPECT_EQ(first.TakeError(), library.GetError());
        EXPECT_EQ(second.TakeError(), library.GetError());
        EXPECT_FALSE(first.IsReady());
        EXPECT_FALSE(first.NextFrameTime());
        EXPECT_EQ(first.DecodedFrames(), 0);
        // Asked again, the loader answers at once and logs nothing more.
        EXPECT_FALSE(library.Load());
        EXPECT_EQ(log.Count(), 1) << log.Text();
        EXPECT_TRUE(log.Contains("video: the video libraries cannot be loaded: " + c.error)) << log.Text();
    }
}

} // namespace
