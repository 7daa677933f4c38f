/*
 * Shows one ad on a canvas of its own in the persistent scene, as a banner strip or a full-screen
 * page. Create fills in the fields and then builds the widgets. Update advances the elapsed time,
 * which decides the reward, the countdown text and when the close button appears. Clicks, rewards
 * and closing are passed on to the MediationSdk; a banner only passes on clicks.
 */
#include "platform/sdk/MediationAdView.h"

#include <cmath>

#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/SceneManager.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/Button.h"
#include "platform/sdk/MediationAdRaycaster.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"

namespace {

constexpr Color BACKDROP = Color::FromRgb(0x101522);
constexpr Color CARD = Color::FromRgb(0x2B3A67);
constexpr Color ACCENT = Color::FromRgb(0xFFB627);
constexpr Color TEXT = Color::FromRgb(0xF4F6FB);
constexpr Color MUTED = Color::FromRgb(0xA7B0C8);
// The layout's reference width, as the canvas scaler lays out every page.
constexpr float REFERENCE_WIDTH = 1080;

} // namespace

MediationAdView* MediationAdView::Create(MediationSdk& sdk, AdKind kind, const std::string& placementId, const AdCreative& creative,
                                         BannerPosition position, int bannerHeightPixels)
{
    // A banner sorts one step below a full-screen ad, so the page covers it when both are shown.
    GameObject* canvas = UiFactory::CreateCanvas(kind == AdKind::Banner ? "MediationBanner" : "MediationAd",
        kind == AdKind::Banner ? SORTING_ORDER - 1 : SORTING_ORDER, SceneManager::PersistentScene());
    canvas->AddComponent<MediationAdRaycaster>();
    auto* view = canvas->AddComponent<MediationAdView>();
    view->m_sdk = &sdk;
    view->m_kind = kind;
    view->m_placementId = placementId;
    view->m_creative = creative;
    // Comes last because Build reads the kind and the creative set above.
    view->Build(position, bannerHeightPixels);
    return view;
}

void MediationAdView::Build(BannerPosition position, int bannerHeightPixels)
{
    Transform& root = GetTransform();
    if (m_kind == AdKind::Banner) {
        const float screenWidth = std::max(1.f, Application::ScreenSize().x);
        // Converts screen pixels to layout units: 150 pixels on a screen 1440 wide become 150 *
        // 1080 / 1440 = 112.5. The width is kept at 1 or more to avoid dividing by zero, and a
        // height of 0 or less selects 170 units.
        const float height = bannerHeightPixels > 0 ? bannerHeightPixels * REFERENCE_WIDTH / screenWidth : 170.f;
        UiImage* strip = UiFactory::CreatePanel("AdCreative", root, CARD, 0);
        // The same y serves as anchor and pivot, so the strip grows inwards from its edge: up from
        // 0, down from 1.
        const float y = position == BannerPosition::Bottom ? 0.f : 1.f;
        strip->GetRectTransform().SetLayout({ 0, y }, { 1, y }, { 0, height }, { 0, 0 });
        strip->GetRectTransform().SetPivot({ 0.5f, y });
        auto* button = strip->GetGameObject().AddComponent<Button>();
        button->SetTargetGraphic(strip);
        button->OnClick().AddListener([this] { Click(); });
        RichText* tag = UiFactory::CreateText("AdTag", strip->GetTransform(), "AD", 34, ACCENT, Alignment::MiddleLeft);
        tag->GetRectTransform().Stretch(28, 0, 0, 0);
        RichText* title = UiFactory::CreateText("AdTitle", strip->GetTransform(), m_creative.title.empty() ? "Sponsored" : m_creative.title, 40, TEXT);
        title->GetRectTransform().Stretch(110, 8, 24, 8);
        title->SetAutoSize(true, 20);
        // Leaves m_countdown and m_close unset for a banner.
        return;
    }

    UiImage* backdrop = UiFactory::CreateImage("AdBackdrop", root, BACKDROP);
    // Makes the backdrop itself a hit, so a touch on it is also reported by the ad's raycaster.
    backdrop->SetRaycastTarget(true);
    RichText* tag = UiFactory::CreateText("AdTag", root, m_kind == AdKind::Rewarded ? "Rewarded ad" : "Advertisement", 44, MUTED);
    tag->GetRectTransform().SetLayout({ 0, 1 }, { 1, 1 }, { 0, 120 }, { 0, -150 });

    UiImage* card = UiFactory::CreatePanel("AdCreative", root, CARD, 48);
    card->GetRectTransform().SetLayout({ 0.5f, 0.5f }, { 0.5f, 0.5f }, { 900, 900 }, { 0, 60 });
    auto* creative = card->GetGameObject().AddComponent<Button>();
    creative->SetTargetGraphic(card);
    creative->OnClick().AddListener([this] { Click(); });
    RichText* title = UiFactory::CreateText("AdTitle", card->GetTransform(), m_creative.title.empty() ? "Sponsored" : m_creative.title, 84, TEXT);
    title->GetRectTransform().Stretch(48, 300, 48, 200);
    title->SetWrap(true);
    title->SetAutoSize(true, 36);
    RichText* cta = UiFactory::CreateText("AdCallToAction", card->GetTransform(), "Tap to learn more", 44, ACCENT);
    cta->GetRectTransform().SetLayout({ 0, 0 }, { 1, 0 }, { 0, 120 }, { 0, 110 });

    m_countdown = UiFactory::CreateText("AdCountdown", root, "", 56, TEXT);
    m_countdown->GetRectTransform().SetLayout({ 0, 0 }, { 1, 0 }, { 0, 140 }, { 0, 330 });

    m_close = UiFactory::CreateButton("AdCloseButton", root, "X", Color::FromRgb(0x3D4A73), TEXT, 60, 60);
    m_close->GetGameObject().GetComponent<RectTransform>()->SetLayout({ 1, 1 }, { 1, 1 }, { 120, 120 }, { -110, -160 });
    m_close->OnClick().AddListener([this] { Close(); });
    // Sets the first text and the close button's state at once instead of leaving them to the
    // first Update.
    Refresh();
}

// Close asks this first, so a second Close returns false and a banner cannot be closed this way.
// An interstitial has to wait out INTERSTITIAL_CLOSE_DELAY.
bool MediationAdView::CanClose() const
{
    if (m_closed || m_kind == AdKind::Banner) {
        return false;
    }
    // A rewarded ad can be left at any time; it only pays when it ran to the end.
    return m_kind == AdKind::Rewarded || m_elapsed >= MediationSdk::INTERSTITIAL_CLOSE_DELAY;
}

bool MediationAdView::Close()
{
    if (!CanClose()) {
        return false;
    }
    // Set before the SDK is told, so a Close or Click made from inside that callback does nothing.
    // The object is destroyed only after the callback, which receives a reference to this view.
    m_closed = true;
    if (m_sdk) {
        m_sdk->OnViewClosed(*this);
    }
    GameObject::Destroy(&GetGameObject());
    return true;
}

void MediationAdView::Click()
{
    if (m_sdk && !m_closed) {
        m_sdk->OnViewClicked(*this);
    }
}

void MediationAdView::Update()
{
    if (m_kind == AdKind::Banner || m_closed) {
        return;
    }
    // Uses unscaled time, so a slowed or paused game clock does not hold up the countdown.
    m_elapsed += Clock::UnscaledDeltaTime();
    if (m_kind == AdKind::Rewarded && !m_rewardEarned && m_elapsed >= m_creative.seconds) {
        // Set before the call so the reward is reported once, even though the condition stays true
        // on later frames. Closing earlier stops Update, and no reward is reported.
        m_rewardEarned = true;
        if (m_sdk) {
            m_sdk->OnViewReward(*this);
        }
    }
    Refresh();
}

void MediationAdView::Refresh()
{
    if (!m_countdown) {
        return;
    }
    // Rounds up, so the text does not reach 0 early: 30 seconds with 12.3 elapsed leaves 17.7 and
    // shows 18. The maximum keeps it from going negative after the end.
    const int left = static_cast<int>(std::ceil(std::max(0.0, m_creative.seconds - m_elapsed)));
    if (m_kind == AdKind::Rewarded) {
        m_countdown->SetText(m_rewardEarned ? std::string("Reward granted") : "Reward in " + std::to_string(left) + " s");
    } else {
        // Counts towards the close delay rather than the ad's length, and the text goes blank when
        // CanClose turns true.
        const int wait = static_cast<int>(std::ceil(std::max(0.0, MediationSdk::INTERSTITIAL_CLOSE_DELAY - m_elapsed)));
        m_countdown->SetText(wait > 0 ? "You can close this in " + std::to_string(wait) + " s" : std::string());
    }
    if (m_close) {
        // The button follows CanClose on each refresh: shown from the start for a rewarded ad,
        // after the delay for an interstitial.
        m_close->GetGameObject().SetActive(CanClose());
    }
}
