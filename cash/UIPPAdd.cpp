#include "cash/UIPPAdd.h"

#include <algorithm>

#include "ads/UIShowingIAd.h"
#include "ads/WzAdsHandler.h"
#include "cash/QuillonPPCardHandler.h"
#include "cash/UIGivePPHandler.h"
#include "cash/UIPPText.h"
#include "cash_sdk/CanShowResult.h"
#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoBase.h"
#include "core/UserData.h"
#include "framework/WzGameManager.h"
#include "platform/device/Haptics.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RichText.h"

namespace {

// Seconds the label rests on the new balance before the popup closes.
constexpr float EXIT_REST_SECONDS = 0.35f;
// Fewer icons than this would not read as a burst.
constexpr int MIN_ICONS = 5;

// The rewarded video behind a video offer: the ads layer decides whether one is loaded and shows it.
bool IsRewardedVideoLoaded()
{
    WzAdsHandler* ads = WzAdsHandler::Instance();
    return ads && ads->IsRewardBasedVideoLoaded();
}

bool ShowRewardedVideo(const std::string& eventName, WzGameManager::VideoCallback onClosed)
{
    WzGameManager* manager = WzGameManager::I();
    return manager && manager->ShowPPVideoAds(eventName, std::move(onClosed));
}

} // namespace

void UIPPAdd::Awake()
{
    s_instance = this;
    UIPage::Awake();
    // The SDK host's start-up may run before the UI root exists; the popup then registers itself
    // as the SDK's UI when it wakes, before any configuration can arrive to open it.
    QuillonPPCardHandler::Start();
}

void UIPPAdd::OnDestroy()
{
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

std::string UIPPAdd::PlusText(int32_t cents) { return "$" + QoBase::CentToString(cents); }

void UIPPAdd::ShowPPUI(std::string_view eventName)
{
    if (!QuillonPPCardHandler::IsPPEnabled()) {
        return;
    }
    _raised.emplace_back(eventName);
    if (!I() || IsEnabled()) {
        return;
    }
    const std::string_view name = UserData::GetFreeCollectNumber() > 0 ? QuillonPPCardHandler::FreePP : eventName;
    QuillonPPCardHandler::ShowCollectWithEvent(name);
}

void UIPPAdd::OpenQo(const QoConfig&, QoCallbackManager&) { }

void UIPPAdd::ShowCollectPanel(const std::string& name, const CanShowResult& result) { InternalShowPPUI(name, &result); }

void UIPPAdd::CollectAdFinish(bool) { }

void UIPPAdd::InternalShowPPUI(const std::string& name, const CanShowResult* result)
{
    if (!QuillonPPCardHandler::IsPPEnabled() || !result || !result->canShow || result->value <= 0) {
        return;
    }
    // The free-collect count before this offer decides between the plain and the video button.
    m_withVideo = UserData::GetFreeCollectNumber() <= 0;
    m_payPallAdd = result->value;
    m_eventName = name;
    _offers.push_back({ name, m_payPallAdd, m_withVideo, false });
    Enable(true);
    UserData::RemoveFreeCollectNumber();
    if (boardHold) {
        boardHold(true);
    }
}

void UIPPAdd::Enable(bool bEnable)
{
    UIPage::Enable(bEnable);
    if (bEnable && !m_open) {
        m_open = true;
        OnShown();
    } else if (!bEnable && m_open) {
        m_open = false;
        OnHidden();
    }
}

void UIPPAdd::OnShown()
{
    // The popup is drawn through the main camera, so a shake would move it with the board. Nested
    // under the page manager's screen canvas, the root's mode decides and nothing moves on screen.
    if (Canvas* canvas = m_canvas.Get()) {
        canvas->SetWorldCamera(&Camera::Main());
    }
    if (GameObject* holder = m_holder.Get()) {
        holder->SetActive(true);
    }
    if (RichText* plus = m_plusText.Get()) {
        plus->SetText(PlusText(m_payPallAdd));
    }
    if (m_payPallAdd <= 0) {
        Enable(false);
        Show(false);
        return;
    }
    if (GameObject* video = m_collectWithAdHolder.Get()) {
        video->SetActive(m_withVideo);
    }
    if (GameObject* plain = m_collectHolder.Get()) {
        plain->SetActive(!m_withVideo);
    }
}

void UIPPAdd::OnHidden()
{
    _lastShowTime = Clock::GameTime();
    if (boardHold) {
        boardHold(false);
    }
}

void UIPPAdd::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    if (m_payPallAdd < 0) {
        return;
    }
    if (IsName(button, "ContinueButton") || IsName(button, "NoThanksButton")) {
        UIShowingIAd::ShowAd(m_eventName);
        Enable(false);
        Show(false);
    } else if (IsName(button, "CollectWithAdButton")) {
        CollectWithVideo();
    } else if (IsName(button, "CollectButton")) {
        Collect();
    }
}

void UIPPAdd::CollectWithVideo()
{
    if (!IsRewardedVideoLoaded()) {
        Haptics::Failure();
        if (GameObject* behavior = m_collectWithAdBehavior.Get()) {
            // The button's own wobble says "not yet"; replaying its pop is enough.
            behavior->SetActive(false);
            behavior->SetActive(true);
        }
        return;
    }
    Handle<UIPPAdd> self(this);
    ShowRewardedVideo(m_eventName, [self](bool rewarded) {
        if (UIPPAdd* page = self.Get(); page && rewarded) {
            page->Collect();
        }
    });
}

void UIPPAdd::Collect()
{
    // Pressed twice, or pressed after the video already collected: the first one granted.
    if (m_payPallAdd < 0) {
        return;
    }
    const int32_t old = UserData::GetUSD();
    const int32_t value = m_payPallAdd;
    CollectCash(value);
    if (!_offers.empty()) {
        _offers.back().collected = true;
    }
    if (UIGivePPHandler* icons = m_ppHandler.Get()) {
        const Vector3 from = m_plusText ? m_plusText->GetTransform().GetPosition() : GetTransform().GetPosition();
        icons->GiveDiamonds(from, std::max(value, MIN_ICONS), false);
    }
    if (UIPPText* label = m_ppText.Get()) {
        label->ResetMe();
        label->SetUSD(old);
    }
    m_payPallAdd = -1;
    if (GameObject* holder = m_holder.Get()) {
        holder->SetActive(false);
    }
    Haptics::Success();
    (void)StartRoutine(ExitRoutine(old));
}

void UIPPAdd::CollectCash(int32_t value)
{
    if (!QuillonPPCardHandler::HaveQoConfig()) {
        return;
    }
    QoAchievementManager()
        .AddCash(value)
        .AddAchievement(QoAchievementManager::TODAY_GET_CASH_NUMBER, 1)
        .AddAchievement(QoAchievementManager::GET_CASH_NUMBER, 1)
        .Save();
    UserData::SetUSD(QuillonPPCardHandler::GetCash(0));
}

Routine UIPPAdd::ExitRoutine(int32_t old)
{
    const int32_t now = UserData::GetUSD();
    UIGivePPHandler* icons = m_ppHandler.Get();
    const int total = icons ? icons->GetCount() : 0;
    while (icons && m_ppHandler && icons->GetCount() > 0) {
        const float flown = 1.f - static_cast<float>(icons->GetCount()) / static_cast<float>(total);
        if (UIPPText* label = m_ppText.Get()) {
            label->SetUSD(old + static_cast<int32_t>(flown * static_cast<float>(now - old)));
        }
        co_await WaitFrame {};
    }
    if (UIPPText* label = m_ppText.Get()) {
        label->ResetMe();
    }
    co_await WaitSeconds { EXIT_REST_SECONDS };
    Enable(false);
    Show(false);
}

float UIPPAdd::GetTimeSinceShown()
{
    if (!I() || IsEnabled() || !QuillonPPCardHandler::IsPPEnabled()) {
        return 0;
    }
    return static_cast<float>(Clock::GameTime() - _lastShowTime);
}

void UIPPAdd::ResetLastShowTime() { _lastShowTime = Clock::GameTime(); }
