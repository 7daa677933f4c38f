#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/video/VideoFrame.h"

class FfmpegLibrary;

// Decodes one local video file on a thread of its own. The thread fills a short queue of RGBA
// frames and sleeps while it is full; the main thread takes the newest frame that is due and hands
// the older ones back as spare buffers. Everything the two threads share is the queue, the spare
// list and the error text under m_mutex, and the atomics below; nothing else is touched by both.
//
// A file that cannot be opened, holds no video stream, or is cut short (its sample index points
// past the end of the file) ends in Failed before any frame is queued, so it is never ready. So does
// every file when the video libraries cannot be loaded: the thread loads them before it opens the file.
class VideoDecoder {
public:
    enum class State { Opening, Ready, Failed, Ended };

    static constexpr size_t QUEUE_FRAMES = 4;

    VideoDecoder(std::string path, bool loop);
    // Decodes with the given libraries, which must outlive the decoder.
    VideoDecoder(std::string path, bool loop, FfmpegLibrary& library);
    // Stops the thread and waits for it.
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    const std::string& GetPath() const { return m_path; }
    State GetState() const { return m_state.load(); }
    // Ready or Ended with frames still queued: a picture can be shown.
    bool IsReady() const { const State s = m_state.load(); return s == State::Ready || s == State::Ended; }
    void SetLooping(bool loop) { m_loop.store(loop); }
    // Why it failed, once (empty afterwards and while it has not failed).
    std::string TakeError();

    // The newest queued frame whose time is at most `time`, swapped into `out` (whose old buffer
    // becomes a spare). False when none is due yet.
    bool TakeFrameAt(double time, VideoFrame& out);
    // The time of the oldest queued frame, if any.
    std::optional<double> NextFrameTime();
    // Not looping, the file is decoded to its end and every frame has been taken.
    bool IsFinished();
    // Seconds between frames as the stream declares them (1/30 when it declares nothing).
    double FrameDuration() const { return m_frameDuration.load(); }
    // CPU time the decoding thread has used so far.
    double CpuSeconds() const { return static_cast<double>(m_cpuNanoseconds.load()) / 1e9; }
    int64_t DecodedFrames() const { return m_decodedFrames.load(); }

private:
    struct Context;

    void Run();
    bool Open(Context& c, std::string& error);
    // Decodes and queues frames until the end of the file or stop; false on stop.
    bool DecodeToEnd(Context& c, std::string& error, bool& anyFrame);
    bool Queue(Context& c);
    void Fail(std::string error);
    void UpdateCpuTime();

    FfmpegLibrary& m_library;
    const std::string m_path;
    std::atomic<bool> m_loop { false };
    std::atomic<State> m_state { State::Opening };
    std::atomic<bool> m_stop { false };
    std::atomic<double> m_frameDuration { 1.0 / 30.0 };
    std::atomic<int64_t> m_cpuNanoseconds { 0 };
    std::atomic<int64_t> m_decodedFrames { 0 };

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<VideoFrame> m_queue;
    std::vector<std::vector<uint8_t>> m_spares;
    std::string m_error;

    std::thread m_thread;
};
