#pragma once
#include <string>

#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

class RichText;

// The short full-screen "Showing Ads!" page before every interstitial: a count of 3, 2, 1 over
// COUNT_TIME, then the interstitial; it closes itself when the interstitial is gone, or 3 seconds
// after starting it when the SDK never reported it on screen.
class UIShowingIAd final : public UIPage {
public:
    static constexpr float COUNT_TIME = 1.0f;
    static constexpr float COUNT_STEP = 0.33333334f;
    static constexpr float NO_SHOW_TIMEOUT = 3.0f;
    static constexpr float THANK_DELAY = 1.0f;
    static constexpr const char* SHOWING_TEXT = "Showing Ads!";
    static constexpr const char* THANK_TEXT = "Thanks for your support!";

    static UIShowingIAd* I() { return s_instance.Get(); }
    // Opens the page for the placement; false (and nothing happens) when it cannot show one now.
    static bool ShowAd(const std::string& s);
    static bool IsEnabled() { return I() && I()->UIPage::IsEnabled(); }
    // The count shown at this page time.
    static int CountAt(float timer);

    Handle<RichText> m_showAdsText;
    Handle<RichText> m_countText;
    bool m_adShown { false };
    float m_timeSinceAdShown { 0 };

    void Enable(bool bEnable) override;
    bool IsModalUI() override { return true; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowCount();
    void SetShowText(const char* text);

    float m_thankAt { -1 };
    static inline Handle<UIShowingIAd> s_instance;
};
