/*
 * Turns some of the popup requests into offers and handles the popup's buttons. ShowCrossPromotion
 * counts requests down in m_nRemainning, takes the handler's next game and fills the page with its
 * name and video. The game stays in m_showingApp, so a later tap opens the store link of the game
 * on screen.
 */
#include "crosspromo/views/UIWzCrossPromotion.h"

#include "crosspromo/WzCrossPromotionHandler.h"
#include "crosspromo/views/WzStreamVideo.h"
#include "platform/device/Device.h"
#include "platform/ui/RichText.h"
#include "services/WzSoundManager.h"

void UIWzCrossPromotion::Awake()
{
    UIPage::Awake();
    instance = this;
}

void UIWzCrossPromotion::OnDestroy()
{
    // Another page may have registered itself since, and its handle must survive this one's end.
    if (instance.Get() == this) {
        instance.Reset();
    }
}

bool UIWzCrossPromotion::IsHaveCrossPromotion() const
{
    WzCrossPromotionHandler* handler = WzCrossPromotionHandler::Instance();
    return handler && handler->IsAvailable();
}

bool UIWzCrossPromotion::IsAppInstalled(std::string_view bundleID) { return WzCrossPromotionHandler::IsAppInstalled(bundleID); }

bool UIWzCrossPromotion::ShowCrossPromotion()
{
    WzCrossPromotionHandler* handler = WzCrossPromotionHandler::Instance();
    if (!handler || !handler->IsAvailable()) {
        return false;
    }
    // From 10, nine requests leave 9 down to 1 and return; the tenth reaches 0 and goes on.
    // Requests made while nothing is available returned earlier and are not counted.
    if (--m_nRemainning > 0) {
        return false;
    }
    std::shared_ptr<AppInfo> app = handler->GetApp(m_nAppCounter);
    ++m_nAppCounter;
    // The countdown is refilled only after this test, so it stays at 0 or below and the next
    // request goes straight to the next game.
    if (!app || app->IsAppInstalled()) {
        return false;
    }
    m_showingApp = std::move(app);
    m_nRemainning = handler->m_remainingCounter;
    Enable(true);
    UpdateSortingOrder();
    if (RichText* name = m_nameText.Get()) {
        name->SetText(m_showingApp->m_name);
    }
    if (WzStreamVideo* video = m_video.Get()) {
        video->PlayVideo(m_showingApp->m_videoPath, true);
    }
    return true;
}

void UIWzCrossPromotion::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    if (IsName(button, "CancelButton") || IsName(button, "DarkPanel") || IsName(button, "ExitButton")) {
        WzSoundManager::Click();
        Enable(false);
    } else if (IsName(button, "CrossPromotion") || IsName(button, "DownloadButton")) {
        WzSoundManager::Click();
        if (m_showingApp) {
            Device::OpenURL(WzCrossPromotionHandler::GetStoreLink(m_showingApp->m_bundleID));
        }
        Show(false);
        Enable(false);
    }
}
