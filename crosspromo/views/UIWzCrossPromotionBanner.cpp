/*
 * Shows the video of one promoted game at a corner of the screen and moves through the games as
 * buttons are pressed. The static calls act on the page registered in instance. ShowCrossPromotion
 * places the video holder, picks a game and leaves it in m_showingApp for ShowApp, which plays its
 * video or hides the frame. NextApp does the same for button presses and advances the same
 * m_nAppCounter, so both continue one round through the handler's list.
 */
#include "crosspromo/views/UIWzCrossPromotionBanner.h"

#include "crosspromo/WzCrossPromotionHandler.h"
#include "crosspromo/views/WzStreamVideo.h"
#include "framework/WzHelper.h"
#include "platform/device/Device.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "services/WzSoundManager.h"

namespace {

UIWzCrossPromotionBanner::DesignEventSink& Sink()
{
    // Built on first use, so a sink can be set during start-up whatever the order in which static
    // objects are initialised.
    static UIWzCrossPromotionBanner::DesignEventSink sink;
    return sink;
}

void SendDesignEvent(const std::string& name)
{
    // Calling an empty std::function throws, so the sink is tested first.
    if (Sink()) {
        Sink()(name);
    } else {
        Log::Info("design event: " + name);
    }
}

} // namespace

void UIWzCrossPromotionBanner::SetDesignEventSink(DesignEventSink sink) { Sink() = std::move(sink); }

void UIWzCrossPromotionBanner::Awake()
{
    UIPage::Awake();
    instance = this;
}

void UIWzCrossPromotionBanner::OnDestroy()
{
    if (instance.Get() == this) {
        instance.Reset();
    }
}

void UIWzCrossPromotionBanner::SetUp(bool editor)
{
    UIPage::SetUp(editor);
    // The first marker stands for all four: once it is found, later calls skip the search, except
    // in the editor, which looks them up again.
    if (editor || !m_plusMarkers[0]) {
        for (size_t i = 0; i < MARKER_NAMES.size(); ++i) {
            m_plusMarkers[i] = WzHelper::FindChildRecursive<RectTransform>(GetGameObject(), MARKER_NAMES[i]);
        }
    }
}

bool UIWzCrossPromotionBanner::IsHaveCrossPromotion() const
{
    WzCrossPromotionHandler* handler = WzCrossPromotionHandler::Instance();
    return handler && handler->IsAvailable();
}

RectTransform* UIWzCrossPromotionBanner::GetVideoTransform()
{
    UIWzCrossPromotionBanner* banner = instance.Get();
    return banner ? banner->m_videoHolder.Get() : nullptr;
}

bool UIWzCrossPromotionBanner::ShowCrossPromotion(POS pos, Vector3 offset)
{
    UIWzCrossPromotionBanner* banner = instance.Get();
    if (!banner) {
        return false;
    }
    banner->m_plusBTPos = pos;
    const int corner = static_cast<int>(pos);
    RectTransform* holder = banner->m_videoHolder.Get();
    // A value outside 0 to 3, such as COUNT, gives no marker; the holder then stays where it is
    // and a game is still chosen.
    RectTransform* marker = corner >= 0 && corner < 4 ? banner->m_plusMarkers[static_cast<size_t>(corner)].Get() : nullptr;
    if (holder && marker) {
        Transform& t = holder->GetTransform();
        // The parent comes first because the position and scale set next are relative to it.
        t.SetParent(&marker->GetTransform(), false);
        t.localPosition = { 0, 0, 0 };
        t.localScale = { 1, 1, 1 };
        t.localPosition = offset;
    }

    std::shared_ptr<AppInfo> chosen;
    // Starts as true so that without a handler the loop is skipped and no game is shown.
    bool allInstalled = true;
    if (WzCrossPromotionHandler* handler = WzCrossPromotionHandler::Instance()) {
        // Also false before a catalogue has been parsed; GetApp then returns nothing and the loop
        // ends after one pick.
        allInstalled = handler->IsAllAppInstalled();
        int tried = 0;
        while (!allInstalled) {
            chosen = handler->GetApp(banner->m_nAppCounter);
            ++banner->m_nAppCounter;
            ++tried;
            // The count bounds the search should the installed state change between the test above
            // and these: with 3 games the loop stops at the fourth pick at the latest.
            if (!chosen || !chosen->IsAppInstalled() || tried > handler->GetAppCount()) {
                break;
            }
        }
    }
    banner->Show(false);
    banner->Enable(true);
    banner->m_showingApp = allInstalled ? nullptr : chosen;
    banner->ShowApp();
    return true;
}

bool UIWzCrossPromotionBanner::ShowCrossPromotion(Vector3 ppos)
{
    // The corner call does the choosing and showing; afterwards the holder remains a child of the
    // top-left marker but is moved to ppos.
    if (!ShowCrossPromotion(POS::TL, Vector3 { 0, 0, 0 })) {
        return false;
    }
    if (RectTransform* holder = GetVideoTransform()) {
        holder->GetTransform().SetPosition(ppos);
    }
    return true;
}

void UIWzCrossPromotionBanner::HideCrossPromotion()
{
    if (UIWzCrossPromotionBanner* banner = instance.Get()) {
        banner->Enable(false);
        banner->Show(false);
    }
}

void UIWzCrossPromotionBanner::NextApp()
{
    WzCrossPromotionHandler* handler = WzCrossPromotionHandler::Instance();
    std::shared_ptr<AppInfo> app;
    const int count = handler ? handler->GetAppCount() : 0;
    // At most one full round, so the search ends even when every game is installed. With no games
    // app stays null and ShowApp hides the frame.
    for (int i = 0; i < count; ++i) {
        app = handler->GetApp(m_nAppCounter);
        ++m_nAppCounter;
        if (app && !app->IsAppInstalled()) {
            break;
        }
    }
    m_showingApp = app;
    ShowApp();
}

void UIWzCrossPromotionBanner::ShowApp()
{
    RawImage* frame = m_frameImage.Get();
    if (m_showingApp) {
        if (frame) {
            frame->GetGameObject().SetActive(true);
        }
        if (WzStreamVideo* video = m_videoPlayer.Get()) {
            video->PlayVideo(m_showingApp->m_videoPath, true);
        }
    } else if (frame) {
        frame->GetGameObject().SetActive(false);
    }
}

void UIWzCrossPromotionBanner::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    const std::string& name = button.GetGameObject().GetName();
    if (IsName(button, "CancelButton") || IsName(button, "DarkPanel") || IsName(button, "ExitButton")) {
        // This branch only plays the click; the change of game comes from NextApp at the end.
        WzSoundManager::Click();
    } else if (name.find("CrossPomotionButton") != std::string::npos) {
        WzSoundManager::Click();
        if (m_showingApp) {
            // The link and the event both need the game that was tapped, so they come before
            // NextApp replaces m_showingApp.
            Device::OpenURL(m_showingApp->GetStoreLink());
            SendDesignEvent(DESIGN_EVENT_PREFIX + m_showingApp->m_name);
        } else {
            WzHelper::MoreGames();
        }
    } else {
        // Buttons not handled here must not change the game, so they leave before NextApp.
        return;
    }
    NextApp();
}
