#pragma once
#include <functional>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

// The game-wide manager. Its rewarded-video entry points belong to the ads bridge; until that
// lands there is never a video, so every request answers "no video" at once and the caller's
// callback hears false.
class WzGameManager : public Component {
public:
    using VideoCallback = std::function<void(bool rewarded)>;

    static WzGameManager* I() { return s_instance.Get(); }

    // Both return whether a video started; without an ad network they never do.
    bool ShowVideoAds(std::string_view placement, VideoCallback onClosed);
    bool ShowPPVideoAds(std::string_view placement, VideoCallback onClosed);
    bool HasPendingVideo() const { return static_cast<bool>(m_videoCallback); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    VideoCallback m_videoCallback;
    static inline Handle<WzGameManager> s_instance;
};
