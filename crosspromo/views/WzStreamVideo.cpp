/*
 * Feeds one reused video player from a file path or a clip and shows its texture in a raw image.
 * PlayVideo stores the source and calls StartPlayRoutine, which stops the routine of the earlier
 * play and starts PlayRoutine to prepare the player, wait and play. m_videoToPlay wins over
 * m_videoToPlayPath when both are set, so each PlayVideo clears the other one. LateUpdate keeps
 * the image on the player's current texture.
 */
#include "crosspromo/views/WzStreamVideo.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoPlayer.h"

void WzStreamVideo::SetUpPlayer()
{
    if (m_videoPlayer) {
        return;
    }
    // A player already on the object is taken over, and the settings below replace its own.
    VideoPlayer* player = GetComponent<VideoPlayer>();
    if (!player) {
        player = GetGameObject().AddComponent<VideoPlayer>();
    }
    player->audioOutputMode = VideoAudioOutputMode::None;
    player->source = VideoSource::VideoClip;
    player->playOnAwake = false;
    player->isLooping = false;
    m_videoPlayer = player;
}

void WzStreamVideo::PlayVideo(const std::string& v, bool loop)
{
    SetUpPlayer();
    // PlayRoutine prefers a clip, so one left from an earlier call would hide the new path.
    m_videoToPlay.reset();
    m_videoToPlayPath = v;
    m_videoPlayer->isLooping = loop;
    m_isPaused = false;
    StartPlayRoutine();
}

void WzStreamVideo::PlayVideo(std::shared_ptr<VideoClip> v, bool loop)
{
    SetUpPlayer();
    m_videoToPlay = std::move(v);
    m_videoToPlayPath.clear();
    m_videoPlayer->isLooping = loop;
    m_isPaused = false;
    StartPlayRoutine();
}

void WzStreamVideo::Play()
{
    m_isPaused = false;
    StartPlayRoutine();
}

void WzStreamVideo::PlayPause()
{
    // Before the first play there is nothing to pause or resume, so the stored source is started
    // and m_isPaused stays as it was.
    if (m_firstRun) {
        StartPlayRoutine();
        return;
    }
    if (VideoPlayer* player = m_videoPlayer.Get()) {
        if (player->IsPlaying()) {
            player->Pause();
        } else {
            player->Play();
        }
    }
    m_isPaused = !m_isPaused;
}

void WzStreamVideo::SetVideoSource(std::shared_ptr<VideoClip> v)
{
    SetUpPlayer();
    m_videoPlayer->clip = std::move(v);
}

void WzStreamVideo::SetVideoSource(const std::string& url)
{
    SetUpPlayer();
    // Only the player changes here, not m_videoToPlayPath, so a later Play goes back to the stored
    // source.
    m_videoPlayer->source = VideoSource::Url;
    m_videoPlayer->url = url;
}

void WzStreamVideo::StartPlayRoutine()
{
    // One play at a time: a new source replaces the one still preparing or playing.
    if (m_playRoutine.IsRunning()) {
        StopRoutine(m_playRoutine);
    }
    // The earlier routine has been stopped by now even if the object is inactive. The stored
    // source is kept, so Play can start it once the object is active.
    if (!GetGameObject().IsActiveInHierarchy()) {
        return;
    }
    m_playRoutine = StartRoutine(PlayRoutine());
}

void WzStreamVideo::ShowTexture()
{
    RawImage* image = m_frameImage.Get();
    VideoPlayer* player = m_videoPlayer.Get();
    // Setting the texture only when it differs lets this run every frame without touching the
    // image needlessly.
    if (image && player && image->GetTexture() != player->GetTexture()) {
        image->SetTexture(player->GetTexture());
        // The image's colour tints the picture; until a frame arrives it is the empty area's colour.
        if (player->GetTexture()) {
            image->SetColor(Color::White());
        }
    }
}

Routine WzStreamVideo::PlayRoutine()
{
    // Cleared here and not in PlayVideo, so a start turned down on an inactive object still leaves
    // PlayPause able to begin the play.
    m_firstRun = false;
    SetUpPlayer();
    VideoPlayer* player = m_videoPlayer.Get();
    player->playOnAwake = false;
    if (m_videoToPlay) {
        player->source = VideoSource::VideoClip;
        player->clip = m_videoToPlay;
    } else {
        player->source = VideoSource::Url;
        player->url = m_videoToPlayPath;
    }
    player->audioOutputMode = VideoAudioOutputMode::None;
    Log::Info("Video path " + (m_videoToPlay ? m_videoToPlay->assetPath : m_videoToPlayPath));
    player->Prepare();
    while (!player->IsPrepared()) {
        co_await WaitFrame {};
    }
    Log::Info("Done Preparing Video");
    ShowTexture();
    player->isLooping = true;
    player->Play();
    Log::Info("Playing Video");
    // The routine lasts as long as the player reports playing. A pause that makes IsPlaying false
    // ends it too, and PlayPause then resumes the player directly.
    while (player->IsPlaying()) {
        co_await WaitFrame {};
    }
    Log::Info("Done Playing Video");
}

Routine WzStreamVideo::PlayClip(std::shared_ptr<VideoClip> v)
{
    // This routine is not held in m_playRoutine, so a later PlayVideo does not stop it; whoever
    // starts it has to.
    SetUpPlayer();
    VideoPlayer* player = m_videoPlayer.Get();
    // Without a clip argument the one already on the player is played again; if there is none
    // either, the routine ends before preparing anything.
    if (v) {
        player->source = VideoSource::VideoClip;
        player->clip = std::move(v);
    }
    if (!player->clip) {
        Log::Info("No video to play");
        co_return;
    }
    player->Prepare();
    while (!player->IsPrepared()) {
        co_await WaitFrame {};
    }
    Log::Info("Done Preparing Video");
    ShowTexture();
    player->Play();
    Log::Info("Playing Video");
    while (player->IsPlaying()) {
        co_await WaitFrame {};
    }
    Log::Info("Done Playing Video");
}

void WzStreamVideo::LateUpdate() { ShowTexture(); }
