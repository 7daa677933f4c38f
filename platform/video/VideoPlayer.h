#pragma once
#include <memory>
#include <string>

#include "platform/runtime/Component.h"
#include "platform/video/VideoClip.h"
#include "platform/video/VideoFrame.h"

class Texture;
class VideoDecoder;

enum class VideoSource { VideoClip, Url };
enum class VideoAudioOutputMode { None, Direct };

// Plays a video file into a texture. Decoding runs on the decoder's own thread; this component,
// on the main thread, only moves its playhead by the real frame time and uploads the newest frame
// that is due into the texture, so a playing video costs a frame at most one texture update.
//
// Prepare() opens the source; the player is prepared once a first picture is decoded. A source that
// cannot be played (not a video, cut short, missing) never becomes prepared and logs one line.
// Videos play without sound: the audio output mode is kept for callers but no audio is decoded.
class VideoPlayer final : public Component {
public:
    VideoSource source { VideoSource::VideoClip };
    std::shared_ptr<VideoClip> clip;
    // A local file path (a "file://" address is accepted too).
    std::string url;
    bool isLooping { false };
    VideoAudioOutputMode audioOutputMode { VideoAudioOutputMode::Direct };
    // Starts playing when the component starts, if a source is set.
    bool playOnAwake { true };

    VideoPlayer();
    ~VideoPlayer() override;

    void Prepare();
    bool IsPrepared() const;
    bool IsPlaying() const;
    // Prepares when needed and plays as soon as a picture is there.
    void Play();
    void Pause();
    // Stops and drops the decoder; the next Play starts from the beginning.
    void Stop();

    // The texture the frames go into; none until the first frame is shown.
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    // The file being played, as resolved from the source.
    const std::string& GetPlayingPath() const { return m_path; }
    // The index of the frame in the texture (counting on across loops); -1 before the first.
    int64_t GetFrameIndex() const { return m_shown.index; }
    double GetTime() const { return m_playhead; }
    int GetWidth() const { return m_shown.width; }
    int GetHeight() const { return m_shown.height; }
    // CPU time of the decoding thread for the current source, for measurements.
    double DecoderCpuSeconds() const;
    int64_t DecodedFrameCount() const;
    int64_t TextureUploadCount() const { return m_uploads; }
    // How many decoders this player has started; a player reused for new sources counts each.
    int DecoderStarts() const { return m_decoderStarts; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::string ResolvePath() const;
    void Upload();

    std::unique_ptr<VideoDecoder> m_decoder;
    std::string m_path;
    std::shared_ptr<Texture> m_texture;
    VideoFrame m_shown;
    double m_playhead { 0 };
    bool m_playing { false };
    bool m_errorLogged { false };
    int64_t m_uploads { 0 };
    int m_decoderStarts { 0 };
};
