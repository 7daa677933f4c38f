#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Handle.h"
#include "platform/runtime/Vector.h"
#include "ui/UIPage.h"

class AppInfo;
class RawImage;
class RectTransform;
class WzStreamVideo;

// A small looping video of a promoted game in one corner of the screen; a tap leads to the game's
// store page and every button press moves on to the next game not installed here. The video holder
// sits under one of four corner markers, found by name among the page's descendants.
class UIWzCrossPromotionBanner : public UIPage {
public:
    enum class POS : int32_t { TL = 0, BL = 1, BR = 2, TR = 3, COUNT = 4 };
    static constexpr std::array<const char*, 4> MARKER_NAMES { "TLMarker", "BLMarker", "BRMarker", "TRMarker" };
    static constexpr const char* DESIGN_EVENT_PREFIX = "Game_CR_";

    static inline Handle<UIWzCrossPromotionBanner> instance;

    std::shared_ptr<AppInfo> m_showingApp;
    int m_nAppCounter { 0 };
    POS m_plusBTPos { POS::TL };
    std::array<Handle<RectTransform>, 4> m_plusMarkers;
    Handle<RectTransform> m_videoHolder;
    Handle<WzStreamVideo> m_videoPlayer;
    // The raw image the video plays into (the stream view's frame image).
    Handle<RawImage> m_frameImage;

    static bool ShowCrossPromotion(POS pos, Vector3 offset);
    static bool ShowCrossPromotion(Vector3 ppos);
    static void HideCrossPromotion();
    static RectTransform* GetVideoTransform();
    void NextApp();
    bool IsHaveCrossPromotion() const;
    bool IsShowing() const { return IsEnabled(); }

    void SetUp(bool editor) override;
    void OnButtonClicked(Button& button) override;

    // Where the analytics design events go (start-up sends them to the analytics SDK, which this
    // layer cannot see); without a sink they are logged as "design event: NAME".
    using DesignEventSink = std::function<void(const std::string&)>;
    static void SetDesignEventSink(DesignEventSink sink);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowApp();
};
