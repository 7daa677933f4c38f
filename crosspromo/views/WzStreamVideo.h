#pragma once
#include <memory>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class RawImage;
class VideoPlayer;
struct VideoClip;

// Plays a video file (or a packaged clip) into a raw image through the one video player on its
// own object, which it finds or adds once and reuses for every later play. A play routine waits,
// a frame at a time, until the player is prepared, then shows the player's texture and plays.
class WzStreamVideo : public Component {
public:
    Handle<RawImage> m_frameImage;
    std::shared_ptr<VideoClip> m_videoToPlay;
    std::string m_videoToPlayPath;
    Handle<VideoPlayer> m_videoPlayer;
    bool m_isPaused { false };
    bool m_firstRun { true };

    void PlayVideo(const std::string& v, bool loop);
    void PlayVideo(std::shared_ptr<VideoClip> v, bool loop);
    void Play();
    void PlayPause();
    void Toggle() { PlayPause(); }
    void SetVideoSource(std::shared_ptr<VideoClip> v);
    void SetVideoSource(const std::string& url);
    // Plays a clip once through to its end (the player's looping flag stays as it is).
    Routine PlayClip(std::shared_ptr<VideoClip> v);

    VideoPlayer* GetPlayer() const { return m_videoPlayer.Get(); }

protected:
    // Keeps the image on the player's texture, which changes when a clip of another size plays.
    void LateUpdate() override;

private:
    void SetUpPlayer();
    void StartPlayRoutine();
    Routine PlayRoutine();
    void ShowTexture();

    RoutineHandle m_playRoutine;
};
