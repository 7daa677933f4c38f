/*
 * Turns a video file into timed RGBA frames on a background thread. Run opens the file, then
 * repeats DecodeToEnd once per round, and Queue converts each picture and appends it to m_queue,
 * sleeping while that is full. The consumer drains the queue through TakeFrameAt, which returns
 * used buffers and wakes the thread. Decoding state lives in a Context that only the thread
 * touches; the queue, spares and error text are guarded by m_mutex.
 */
#include "platform/video/VideoDecoder.h"

#include <ctime>
#include <mutex>
#include <utility>

#include "platform/video/FfmpegApi.h"
#include "platform/video/FfmpegLibrary.h"

namespace {

std::string ErrorText(const FfmpegApi& av, int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av.av_strerror(code, text, sizeof text);
    return text;
}

} // namespace

// Lives on Run's stack and owns the FFmpeg objects, so Open can return early at any step and the
// destructor frees whatever was made by then.
struct VideoDecoder::Context {
    // None while the libraries are not loaded, and then there is nothing to free either.
    const FfmpegApi* av { nullptr };
    AVFormatContext* format { nullptr };
    AVCodecContext* codec { nullptr };
    SwsContext* scale { nullptr };
    AVPacket* packet { nullptr };
    AVFrame* frame { nullptr };
    int stream { -1 };
    double timeBase { 0 };
    // First timestamp of the stream in timeBase units: subtracted so that times start at 0, and
    // the seek target for a new round.
    int64_t startPts { 0 };
    // Added to every frame's own time: the length of the rounds already played.
    double loopOffset { 0 };
    // Below any first time, so a picture at 0 passes the ordering check in Queue.
    double lastTime { -1 };
    // Counts on across rounds; 0 means that no picture has been queued yet, which decides whether
    // an error is fatal.
    int64_t nextIndex { 0 };

    ~Context()
    {
        if (!av) {
            return;
        }
        // These calls accept null, so a partly filled Context needs no further checks.
        av->sws_freeContext(scale);
        av->av_frame_free(&frame);
        av->av_packet_free(&packet);
        av->avcodec_free_context(&codec);
        av->avformat_close_input(&format);
    }
};

VideoDecoder::VideoDecoder(std::string path, bool loop)
    : VideoDecoder(std::move(path), loop, FfmpegLibrary::Shared())
{
}

VideoDecoder::VideoDecoder(std::string path, bool loop, FfmpegLibrary& library)
    : m_library(library)
    , m_path(std::move(path))
    , m_loop(loop)
{
    // Started in the body, once the members Run uses have been initialised.
    m_thread = std::thread([this] { Run(); });
}

VideoDecoder::~VideoDecoder()
{
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex although it is atomic: otherwise the thread could test its wait
        // condition, miss the notification and then sleep for good, hanging the join.
        m_stop.store(true);
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::string VideoDecoder::TakeError()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_error, {});
}

bool VideoDecoder::TakeFrameAt(double time, VideoFrame& out)
{
    bool taken = false;
    {
        std::lock_guard lock(m_mutex);
        // With frames at 0.00, 0.04, 0.08 and 0.12 and a time of 0.09, `out` ends up with 0.08,
        // the two older buffers become spares and 0.12 stays queued.
        while (!m_queue.empty() && m_queue.front().time <= time) {
            if (!out.rgba.empty()) {
                m_spares.push_back(std::move(out.rgba));
            }
            out = std::move(m_queue.front());
            m_queue.pop_front();
            taken = true;
        }
    }
    if (taken) {
        m_wake.notify_all();
    }
    return taken;
}

std::optional<double> VideoDecoder::NextFrameTime()
{
    std::lock_guard lock(m_mutex);
    if (m_queue.empty()) {
        return std::nullopt;
    }
    return m_queue.front().time;
}

bool VideoDecoder::IsFinished()
{
    std::lock_guard lock(m_mutex);
    // Ended is set after the last frame was queued, so the queue must be empty as well. A failed
    // decoder does not count as finished.
    return m_state.load() == State::Ended && m_queue.empty();
}

// The text is stored before the state, so whoever sees Failed can then fetch the reason with
// TakeError.
void VideoDecoder::Fail(std::string error)
{
    std::lock_guard lock(m_mutex);
    m_error = std::move(error);
    m_queue.clear();
    m_state.store(State::Failed);
}

// The clock belongs to the calling thread, so this must run on the decoding thread.
void VideoDecoder::UpdateCpuTime()
{
    timespec now {};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) == 0) {
        m_cpuNanoseconds.store(static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
    }
}

void VideoDecoder::Run()
{
    Context c;
    // Loaded here, off the main thread: the first video of a run pays for mapping the libraries.
    if (!m_library.Load()) {
        Fail(m_library.GetError());
        UpdateCpuTime();
        return;
    }
    c.av = &m_library.Api();
    std::string error;
    if (!Open(c, error)) {
        Fail(error);
        UpdateCpuTime();
        return;
    }
    while (!m_stop.load()) {
        bool anyFrame = false;
        // False means a stop was requested; the state is then left as it is.
        if (!DecodeToEnd(c, error, anyFrame)) {
            break;
        }
        if (!error.empty() || (!anyFrame && c.nextIndex == 0)) {
            Fail(error.empty() ? "no picture could be decoded" : error);
            break;
        }
        // m_loop is read at the end of each round, so SetLooping takes effect there. A round
        // without pictures ends playback instead of repeating with nothing to show.
        if (!m_loop.load() || !anyFrame) {
            std::lock_guard lock(m_mutex);
            m_state.store(State::Ended);
            break;
        }
        // The next round starts one frame after the last picture of this one.
        c.loopOffset = c.lastTime + m_frameDuration.load();
        // The backward flag lands on a key frame at or before the start. If seeking fails, the
        // frames already queued stay playable, hence Ended and not Failed.
        if (c.av->av_seek_frame(c.format, c.stream, c.startPts, AVSEEK_FLAG_BACKWARD) < 0) {
            std::lock_guard lock(m_mutex);
            m_state.store(State::Ended);
            break;
        }
        // The decoder was drained at the end of the round and refuses new packets until it is
        // flushed.
        c.av->avcodec_flush_buffers(c.codec);
    }
    UpdateCpuTime();
}

bool VideoDecoder::Open(Context& c, std::string& error)
{
    std::string path = m_path;
    if (path.rfind("file://", 0) == 0) {
        path = path.substr(7);
    }
    if (path.find("://") != std::string::npos) {
        error = "only local files are played";
        return false;
    }
    AVDictionary* options = nullptr;
    // Only plain files: a crafted container must not make the library open other resources.
    c.av->av_dict_set(&options, "protocol_whitelist", "file", 0);
    int code = c.av->avformat_open_input(&c.format, path.c_str(), nullptr, &options);
    // The open call leaves the options it did not use in the dictionary, which still has to be
    // freed.
    c.av->av_dict_free(&options);
    if (code < 0) {
        error = ErrorText(*c.av, code);
        return false;
    }
    // Only containers with a sample index: a bare elementary stream (or a file's tail, which probes
    // as one) has no length to check a cut-short file against.
    const std::string container = c.format->iformat && c.format->iformat->name ? c.format->iformat->name : "";
    // FFmpeg gives a demuxer's name as a comma-separated list, so this looks for a part of it.
    if (container.find("mp4") == std::string::npos && container.find("matroska") == std::string::npos) {
        error = "not a video container (" + container + ")";
        return false;
    }
    if ((code = c.av->avformat_find_stream_info(c.format, nullptr)) < 0) {
        error = ErrorText(*c.av, code);
        return false;
    }
    const AVCodec* decoder = nullptr;
    c.stream = c.av->av_find_best_stream(c.format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (c.stream < 0 || !decoder) {
        error = "no video stream";
        return false;
    }
    AVStream* stream = c.format->streams[c.stream];
    // A file cut short keeps its sample index, which then points past the end of the file.
    const int entries = c.av->avformat_index_get_entries_count(stream);
    const int64_t fileSize = c.format->pb ? c.av->avio_size(c.format->pb) : -1;
    // The check is skipped when there is no index or the size is unknown. A last sample at 9000
    // with size 500 needs 9500 bytes, so a file of 9200 is rejected.
    if (entries > 0 && fileSize > 0) {
        const AVIndexEntry* last = c.av->avformat_index_get_entry(stream, entries - 1);
        if (last && last->pos + last->size > fileSize) {
            error = "the file is cut short";
            return false;
        }
    }
    c.codec = c.av->avcodec_alloc_context3(decoder);
    if (!c.codec || c.av->avcodec_parameters_to_context(c.codec, stream->codecpar) < 0) {
        error = "the decoder cannot be set up";
        return false;
    }
    // Must be set before the codec is opened. With one thread, decoding runs on the calling
    // thread, where UpdateCpuTime can measure it.
    c.codec->thread_count = 1;
    if ((code = c.av->avcodec_open2(c.codec, decoder, nullptr)) < 0) {
        error = ErrorText(*c.av, code);
        return false;
    }
    // At the upper limit one RGBA picture takes 4096 * 4096 * 4 bytes, or 64 MiB, and the queue
    // holds up to four.
    if (c.codec->width <= 0 || c.codec->height <= 0 || c.codec->width > 4096 || c.codec->height > 4096) {
        error = "unsupported picture size";
        return false;
    }
    c.timeBase = av_q2d(stream->time_base);
    c.startPts = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    const AVRational rate = c.av->av_guess_frame_rate(c.format, stream, nullptr);
    if (rate.num > 0 && rate.den > 0) {
        // A rate of 25/1 is inverted to 1/25, giving 0.04 seconds; without a usable rate the
        // default stays.
        m_frameDuration.store(av_q2d(av_inv_q(rate)));
    }
    c.packet = c.av->av_packet_alloc();
    c.frame = c.av->av_frame_alloc();
    if (!c.packet || !c.frame) {
        error = "out of memory";
        return false;
    }
    return true;
}

// True with an error set means the round failed before the first picture was queued; true without
// one means the round is over.
bool VideoDecoder::DecodeToEnd(Context& c, std::string& error, bool& anyFrame)
{
    bool draining = false;
    while (!m_stop.load()) {
        if (!draining) {
            const int read = c.av->av_read_frame(c.format, c.packet);
            if (read < 0) {
                draining = true;
                // A null packet starts draining: the decoder gives out the pictures it still
                // holds, then reports end of file. Any read error is treated as the end too.
                c.av->avcodec_send_packet(c.codec, nullptr);
            } else {
                if (c.packet->stream_index == c.stream) {
                    const int sent = c.av->avcodec_send_packet(c.codec, c.packet);
                    // A rejected packet is an error only before the first picture is queued; later
                    // ones are skipped.
                    if (sent < 0 && sent != AVERROR(EAGAIN) && c.nextIndex == 0) {
                        c.av->av_packet_unref(c.packet);
                        error = ErrorText(*c.av, sent);
                        return true;
                    }
                }
                c.av->av_packet_unref(c.packet);
            }
        }
        // One packet can yield no picture or several, so frames are taken until the decoder asks
        // for more input.
        while (true) {
            const int received = c.av->avcodec_receive_frame(c.codec, c.frame);
            if (received == AVERROR(EAGAIN)) {
                break;
            }
            if (received == AVERROR_EOF) {
                return true;
            }
            if (received < 0) {
                if (c.nextIndex == 0) {
                    error = ErrorText(*c.av, received);
                }
                return true;
            }
            anyFrame = true;
            if (!Queue(c)) {
                return false;
            }
        }
    }
    return false;
}

// False only on stop; a picture that cannot be converted is dropped and still answers true.
bool VideoDecoder::Queue(Context& c)
{
    const int width = c.frame->width;
    const int height = c.frame->height;
    // The context is reused while size and format stay the same. Source and target sizes are
    // equal, so only the pixel format changes.
    c.scale = c.av->sws_getCachedContext(c.scale, width, height, static_cast<AVPixelFormat>(c.frame->format), width, height,
        AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!c.scale) {
        c.av->av_frame_unref(c.frame);
        return true;
    }
    // A picture without a timestamp gets the start of the round, and the check below then moves it
    // past its predecessor.
    const int64_t pts = c.frame->best_effort_timestamp != AV_NOPTS_VALUE ? c.frame->best_effort_timestamp : c.startPts;
    double time = c.loopOffset + static_cast<double>(pts - c.startPts) * c.timeBase;
    // Pictures of one round never go back in time, whatever the file's timestamps say.
    if (time <= c.lastTime) {
        // With the last time at 0.40 and 0.04 per frame, a picture at 0.40 moves to 0.42.
        // TakeFrameAt relies on the queue being in time order.
        time = c.lastTime + m_frameDuration.load() * 0.5;
    }
    c.lastTime = time;

    std::vector<uint8_t> buffer;
    {
        std::unique_lock lock(m_mutex);
        // Only this thread adds frames, so the free place found here is still free when the
        // picture is pushed after the unlocked conversion.
        m_wake.wait(lock, [this] { return m_stop.load() || m_queue.size() < QUEUE_FRAMES; });
        if (m_stop.load()) {
            c.av->av_frame_unref(c.frame);
            return false;
        }
        if (!m_spares.empty()) {
            buffer = std::move(m_spares.back());
            m_spares.pop_back();
        }
    }
    // The cast comes first so that the product is computed in size_t. A spare of the same size
    // needs no new allocation.
    buffer.resize(static_cast<size_t>(width) * height * 4);
    uint8_t* planes[4] = { buffer.data(), nullptr, nullptr, nullptr };
    int strides[4] = { width * 4, 0, 0, 0 };
    c.av->sws_scale(c.scale, c.frame->data, c.frame->linesize, 0, height, planes, strides);
    c.av->av_frame_unref(c.frame);

    VideoFrame frame;
    frame.rgba = std::move(buffer);
    frame.width = width;
    frame.height = height;
    frame.time = time;
    frame.index = c.nextIndex++;
    m_decodedFrames.fetch_add(1);
    UpdateCpuTime();
    {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(frame));
        // The first queued frame makes the decoder ready, under the same lock as the push, so
        // Ready is not seen before a picture exists.
        if (m_state.load() == State::Opening) {
            m_state.store(State::Ready);
        }
    }
    return true;
}
