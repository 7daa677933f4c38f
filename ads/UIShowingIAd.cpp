/*
 * Runs the countdown page that leads into an interstitial. ShowAd checks that an ad is loaded and
 * allowed now, then enables the page. Update counts on the page timer, starts the ad once past
 * COUNT_TIME and polls until it is gone or has failed to appear. It then closes the page and
 * requests the next interstitial.
 */
#include "ads/UIShowingIAd.h"

#include <algorithm>
#include <cmath>

#include "ads/WzAdsHandler.h"
#include "ads/WzNorakitAdsHandler.h"
#include "cash/QuillonPPCardHandler.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/RichText.h"

int UIShowingIAd::CountAt(float timer)
{
    // Time 0.2 is step 0 and shows 3, 0.5 shows 2, 0.9 shows 1; later times stay at 1.
    const int n = static_cast<int>(std::floor(timer / COUNT_STEP));
    return std::max(1, 3 - std::min(n, 3));
}

bool UIShowingIAd::ShowAd(const std::string& s)
{
    UIShowingIAd* page = I();
    WzAdsHandler* ads = WzAdsHandler::Existing();
    if (!page || !ads || !ads->IsInterstitialLoaded()) {
        return false;
    }
    // While the cash feature is on, its popup decides when an ad is due, not the time cap.
    if (!QuillonPPCardHandler::IsPPEnabled() && !ads->CanShowInterstitial()) {
        return false;
    }
    WzAdsHandler::InterstitialName = s;
    page->Enable(true);
    // Enable has just written the thank-you text, so this must follow it.
    page->SetShowText(SHOWING_TEXT);
    return true;
}

void UIShowingIAd::Awake()
{
    UIPage::Awake();
    s_instance = this;
}

void UIShowingIAd::OnDestroy()
{
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
    UIPage::OnDestroy();
}

void UIShowingIAd::SetShowText(const char* text)
{
    if (RichText* label = m_showAdsText.Get()) {
        label->SetText(text);
    }
}

void UIShowingIAd::ShowCount()
{
    if (RichText* label = m_countText.Get(); label && !m_adShown) {
        label->SetText(std::to_string(CountAt(m_timer)));
    }
}

void UIShowingIAd::Enable(bool bEnable)
{
    UIPage::Enable(bEnable);
    if (!bEnable) {
        return;
    }
    m_thankAt = -1;
    m_adShown = false;
    ShowCount();
    SetShowText(THANK_TEXT);
    m_timeSinceAdShown = static_cast<float>(Clock::GameTime());
}

void UIShowingIAd::Update()
{
    UIPage::Update();
    // Stands before the enabled check, so a pending text change still happens after the page has
    // closed.
    if (m_thankAt >= 0 && Clock::GameTime() >= m_thankAt) {
        m_thankAt = -1;
        SetShowText(THANK_TEXT);
        if (RichText* label = m_countText.Get()) {
            label->SetText("");
        }
    }
    if (!UIPage::IsEnabled()) {
        return;
    }
    ShowCount();
    WzAdsHandler* ads = WzAdsHandler::Existing();
    if (!m_adShown && m_timer > COUNT_TIME) {
        // The second true skips the time cap, which ShowAd has already dealt with. A refusal, for
        // example from IgnoreInterstitial, closes the page.
        if (!ads || !ads->ShowInterstitial(true, true)) {
            Enable(false);
            return;
        }
        // Stops the count and keeps the ad from being started again on the next frame.
        m_adShown = true;
        m_timeSinceAdShown = static_cast<float>(Clock::GameTime());
        SetShowText(SHOWING_TEXT);
        if (RichText* label = m_countText.Get()) {
            label->SetText("");
        }
        m_thankAt = Clock::GameTime() + THANK_DELAY;
    }
    if (m_adShown) {
        // Also evaluated in the frame that started the ad, so the provider must report it as
        // showing by then or the page closes at once.
        const bool gone = !ads || !ads->IsInterstitialShowing();
        // An ad started at 10 and still not reported on screen closes the page at 13.
        const bool neverShown = Clock::GameTime() - m_timeSinceAdShown >= NO_SHOW_TIMEOUT && !WzNorakitAdsHandler::InterstitialShown;
        if (gone || neverShown) {
            SetShowText(THANK_TEXT);
            Enable(false);
            Show(false);
            if (ads) {
                ads->RequestInterstitial();
            }
        }
    }
}
