#include "platform/video/VideoPlayer.h"

#include <algorithm>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/store/FileSystem.h"
#include "platform/video/VideoDecoder.h"

namespace {

// How far the playhead may run ahead of the decoder before it waits for it, so a slow decoder
// slows the video down instead of making it skip.
constexpr double MAX_LEAD_SECONDS = 0.25;

} // namespace

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

std::string VideoPlayer::ResolvePath() const
{
    if (source == VideoSource::VideoClip) {
        return clip && !clip->assetPath.empty() ? FileSystem::Join(FileSystem::AssetPath(), clip->assetPath) : std::string();
    }
    return url;
}

void VideoPlayer::Prepare()
{
    const std::string path = ResolvePath();
    // The running decoder serves the same source again, unless it failed or played a clip to its end.
    if (m_decoder && path == m_path && m_decoder->GetState() != VideoDecoder::State::Failed && !m_decoder->IsFinished()) {
        m_decoder->SetLooping(isLooping);
        return;
    }
    m_decoder.reset();
    m_path = path;
    m_shown = {};
    m_playhead = 0;
    m_errorLogged = false;
    if (path.empty()) {
        Log::Info("video: no source to play");
        m_errorLogged = true;
        return;
    }
    m_decoder = std::make_unique<VideoDecoder>(path, isLooping);
    ++m_decoderStarts;
}

// Prepared from the main thread's point of view: the first picture is in the texture, so a caller
// that sees it prepared can show the texture in the same frame.
bool VideoPlayer::IsPrepared() const { return m_decoder && m_shown.index >= 0; }

bool VideoPlayer::IsPlaying() const { return m_playing; }

void VideoPlayer::Play()
{
    Prepare();
    m_playing = true;
}

void VideoPlayer::Pause() { m_playing = false; }

void VideoPlayer::Stop()
{
    m_playing = false;
    m_decoder.reset();
    m_shown = {};
    m_playhead = 0;
}

double VideoPlayer::DecoderCpuSeconds() const { return m_decoder ? m_decoder->CpuSeconds() : 0; }

int64_t VideoPlayer::DecodedFrameCount() const { return m_decoder ? m_decoder->DecodedFrames() : 0; }

void VideoPlayer::Start()
{
    if (playOnAwake && !ResolvePath().empty()) {
        Play();
    }
}

void VideoPlayer::Update()
{
    if (!m_decoder) {
        return;
    }
    if (m_decoder->GetState() == VideoDecoder::State::Failed) {
        if (!m_errorLogged) {
            Log::Info("video: cannot play " + m_path + ": " + m_decoder->TakeError());
            m_errorLogged = true;
        }
        return;
    }
    if (!m_decoder->IsReady()) {
        return;
    }
    if (m_shown.index < 0) {
        // The first picture shows as soon as it is there, playing or not.
        const std::optional<double> first = m_decoder->NextFrameTime();
        if (first && m_decoder->TakeFrameAt(*first, m_shown)) {
            m_playhead = m_shown.time;
            Upload();
        }
        return;
    }
    if (!m_playing) {
        return;
    }
    m_playhead += Clock::UnscaledDeltaTime();
    const std::optional<double> next = m_decoder->NextFrameTime();
    const double limit = (next ? std::max(*next, m_shown.time) : m_shown.time) + MAX_LEAD_SECONDS;
    m_playhead = std::min(m_playhead, limit);
    if (m_decoder->TakeFrameAt(m_playhead, m_shown)) {
        Upload();
    } else if (m_decoder->IsFinished()) {
        m_playing = false;
    }
}

void VideoPlayer::Upload()
{
    if (m_shown.rgba.empty()) {
        return;
    }
    if (!m_texture || !m_texture->IsValid() || m_texture->GetWidth() != m_shown.width || m_texture->GetHeight() != m_shown.height) {
        Renderer* renderer = Renderer::I();
        if (!renderer || !renderer->IsInitialised()) {
            return;
        }
        m_texture = renderer->CreateTexture(m_shown.width, m_shown.height, m_shown.rgba);
    } else {
        m_texture->Update(m_shown.rgba);
    }
    ++m_uploads;
}

void VideoPlayer::OnDestroy() { m_decoder.reset(); }
