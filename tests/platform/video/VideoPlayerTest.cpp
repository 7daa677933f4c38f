// The video player on real files made by the ffmpeg command at build time: frames reach the
// texture, a loop keeps counting on, and files that are not videos or are cut short never prepare.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "../store/TempFolder.h"
#include "../ui/UiFixture.h"
#include "platform/render/Texture.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/video/VideoDecoder.h"
#include "platform/video/VideoPlayer.h"

namespace {

const std::string VIDEO = FRANDLE_BINARY_DIR "/promo/videos/Blockaroo.mp4";

class VideoPlayerTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        UseRenderer(64, 64);
    }

    VideoPlayer& MakePlayer(const std::string& path)
    {
        GameObject* object = GameObject::Create("Video");
        VideoPlayer* player = object->AddComponent<VideoPlayer>();
        player->playOnAwake = false;
        player->source = VideoSource::Url;
        player->url = path;
        return *player;
    }

    // Steps frames until the condition holds, giving the decoder thread time between frames; false
    // after a generous bound of real time.
    bool StepUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
};

TEST_F(VideoPlayerTest, PreparedPlayerShowsTheFirstPictureAndPlaysOnInTheTexture)
{
    VideoPlayer& player = MakePlayer(VIDEO);
    EXPECT_FALSE(player.IsPrepared());
    player.Prepare();
    ASSERT_TRUE(StepUntil([&] { return player.IsPrepared(); }));
    ASSERT_TRUE(player.GetTexture());
    EXPECT_EQ(player.GetTexture()->GetWidth(), 320);
    EXPECT_EQ(player.GetTexture()->GetHeight(), 180);
    EXPECT_EQ(player.GetFrameIndex(), 0);
    EXPECT_FALSE(player.IsPlaying());

    // Not playing: the picture stays.
    Frames(20);
    EXPECT_EQ(player.GetFrameIndex(), 0);

    player.Play();
    EXPECT_TRUE(player.IsPlaying());
    ASSERT_TRUE(StepUntil([&] { return player.GetFrameIndex() >= 10; }));
    // One upload per shown frame at most: never more uploads than frames stepped since the start.
    EXPECT_LE(player.TextureUploadCount(), player.GetFrameIndex() + 1);

    player.Pause();
    const int64_t paused = player.GetFrameIndex();
    Frames(30);
    EXPECT_EQ(player.GetFrameIndex(), paused);
    EXPECT_FALSE(player.IsPlaying());
}

TEST_F(VideoPlayerTest, LoopingVideoCountsOnPastItsEndAndANonLoopingOneStops)
{
    // The clip has 90 frames (three seconds at 30 per second).
    VideoPlayer& looping = MakePlayer(VIDEO);
    looping.isLooping = true;
    looping.Play();
    ASSERT_TRUE(StepUntil([&] { return looping.GetFrameIndex() >= 100; }));
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_GT(looping.GetTime(), 3.0);

    VideoPlayer& once = MakePlayer(VIDEO);
    once.Play();
    ASSERT_TRUE(StepUntil([&] { return !once.IsPlaying(); }));
    EXPECT_EQ(once.GetFrameIndex(), 89);
    // Played again, it starts over from the first picture.
    once.Play();
    EXPECT_EQ(once.DecoderStarts(), 2);
    ASSERT_TRUE(StepUntil([&] { return once.GetFrameIndex() >= 0; }));
    EXPECT_LT(once.GetFrameIndex(), 89);
    ASSERT_TRUE(StepUntil([&] { return !once.IsPlaying(); }));
}

TEST_F(VideoPlayerTest, FilesThatAreNoPlayableVideoNeverPrepareAndLogOneLine)
{
    TempFolder folder;
    const std::optional<std::string> bytes = FileSystem::ReadAll(VIDEO);
    const std::optional<std::string> indexFirst = FileSystem::ReadAll(FRANDLE_FASTSTART_VIDEO);
    ASSERT_TRUE(bytes && indexFirst);
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        { "text.mp4", "this is not a video at all\n" },
        { "empty.mp4", "" },
        { "half.mp4", bytes->substr(0, bytes->size() / 2) },
        { "head.mp4", bytes->substr(0, 64) },
        { "tail.mp4", bytes->substr(bytes->size() / 2) },
        { "index-first-half.mp4", indexFirst->substr(0, indexFirst->size() / 2) },
        { "index-first-one-byte-short.mp4", indexFirst->substr(0, indexFirst->size() - 1) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(FileSystem::WriteAll(folder.File(c.name), c.content));
        Log::Capture log;
        VideoPlayer& player = MakePlayer(folder.File(c.name));
        player.Play();
        ASSERT_TRUE(StepUntil([&] { return log.Contains("video: cannot play"); }));
        Frames(30);
        EXPECT_FALSE(player.IsPrepared());
        EXPECT_FALSE(player.GetTexture());
        EXPECT_EQ(log.Count(), 1) << log.Text();
    }

    Log::Capture log;
    VideoPlayer& missing = MakePlayer(folder.File("missing.mp4"));
    missing.Prepare();
    ASSERT_TRUE(StepUntil([&] { return log.Contains("video: cannot play"); }));
    EXPECT_FALSE(missing.IsPrepared());
}

TEST_F(VideoPlayerTest, IndexFirstCopyOfTheVideoPlays)
{
    VideoPlayer& player = MakePlayer(FRANDLE_FASTSTART_VIDEO);
    player.Play();
    ASSERT_TRUE(StepUntil([&] { return player.GetFrameIndex() >= 5; }));
}

TEST_F(VideoPlayerTest, OnePlayerPlaysOneSourceAfterAnother)
{
    VideoPlayer& player = MakePlayer(VIDEO);
    player.Play();
    ASSERT_TRUE(StepUntil([&] { return player.GetFrameIndex() >= 3; }));
    EXPECT_EQ(player.DecoderStarts(), 1);
    // Preparing the same source again keeps the running decoder.
    player.Prepare();
    EXPECT_EQ(player.DecoderStarts(), 1);

    player.url = FRANDLE_BINARY_DIR "/promo/videos/Tilewind.mp4";
    player.Play();
    EXPECT_EQ(player.DecoderStarts(), 2);
    EXPECT_EQ(player.GetPlayingPath(), player.url);
    ASSERT_TRUE(StepUntil([&] { return player.GetFrameIndex() >= 3; }));
}

TEST(VideoDecoderTest, DecoderHandsOverOnlyDueFramesAndStopsWhileItsQueueIsFull)
{
    VideoDecoder decoder(VIDEO, false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (decoder.DecodedFrames() < static_cast<int64_t>(VideoDecoder::QUEUE_FRAMES)
           && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(decoder.IsReady());
    EXPECT_NEAR(decoder.FrameDuration(), 1.0 / 30.0, 1e-6);
    VideoFrame frame;
    EXPECT_TRUE(decoder.TakeFrameAt(0.0, frame));
    EXPECT_EQ(frame.index, 0);
    EXPECT_FALSE(decoder.TakeFrameAt(0.01, frame));
    // Two frames due at once: the newer is handed over, the older dropped.
    EXPECT_TRUE(decoder.TakeFrameAt(2.5 / 30.0, frame));
    EXPECT_EQ(frame.index, 2);
    EXPECT_EQ(frame.rgba.size(), 320u * 180u * 4u);
    // The thread waits for room: a full queue is never overfilled.
    EXPECT_LE(decoder.DecodedFrames(), 3 + static_cast<int64_t>(VideoDecoder::QUEUE_FRAMES));
}

} // namespace
