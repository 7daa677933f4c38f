/*
 * Decides on each request whether the popup opens, and at which stage. ShowRatePopup passes the
 * request to Enable(true), which counts it in RateCount against a limit from WzRemoteCfgs and,
 * once that is reached, stores the stage's key and calls ShowStage. Awake has to read the stored
 * keys first, because Enable relies on the two flags. The named buttons go through Close, and
 * LateUpdate fades the page according to whether it is enabled.
 */
#include "ui/popups/UIWzRatePopup.h"

#include <limits>
#include <string>

#include "framework/WzHelper.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/SmoothDamp.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiImage.h"
#include "ui/UIMovHelper.h"
#include "ui/popups/PageParts.h"
#include "ui/popups/PopupLinks.h"
#include "ads/WzRemoteCfgs.h"

using PageParts::FindObject;
using PageParts::FindOn;
using PageParts::SetShown;

namespace {

bool IsStored(const char* key) { return SettingsStore::I().GetInt(key, 0) == 1; }

// The game's icon replaces the template's stand-in art (and its lettering) when the loader has one.
void ShowIcon(const Handle<UiImage>& image, const std::shared_ptr<Sprite>& icon)
{
    UiImage* target = image.Get();
    if (!target || !icon) {
        return;
    }
    target->SetSprite(icon);
    target->SetColor(Color::White());
    for (const auto& child : target->GetGameObject().Children()) {
        child->SetActive(false);
    }
}

std::string Format(std::string text, const std::string& value)
{
    // Only the first {0} is replaced, so RATE_TEXT becomes "Do you like The Frandle 3D ?"; a text
    // without one comes back unchanged.
    const size_t at = text.find("{0}");
    if (at != std::string::npos) {
        text.replace(at, 3, value);
    }
    return text;
}

} // namespace

void UIWzRatePopup::SetUp(bool editor)
{
    UIPage::SetUp(editor);
    // In the editor each part is looked up afresh; otherwise only unset handles are filled, so
    // assigned ones are kept.
    if (editor || !m_gamIcon) {
        m_gamIcon = FindOn<UiImage>(*this, "GameIcon");
    }
    if (editor || !m_gamIconRate) {
        m_gamIconRate = FindOn<UiImage>(*this, "GameIconRate");
    }
    if (editor || !m_rateText) {
        m_rateText = FindOn<RichText>(*this, "RateText");
    }
    if (editor || !m_doYouLikeBar) {
        m_doYouLikeBar = FindObject(*this, "DoYouLikeBar");
    }
    if (editor || !m_rateBar) {
        m_rateBar = FindObject(*this, "RateBar");
    }
}

void UIWzRatePopup::Awake()
{
    i = this;
    UIPage::Awake();
    m_likeShown = IsStored(DO_YOU_LIKE_KEY);
    m_rateShown = IsStored(GAME_RATED_KEY);
    SetShown(m_doYouLikeBar, false);
    SetShown(m_rateBar, false);
}

void UIWzRatePopup::Start()
{
    if (RichText* text = m_rateText.Get()) {
        text->SetText(Format(RATE_TEXT, GAME_TITLE));
    }
    const std::shared_ptr<Sprite> icon = PopupLinks::GameIcon();
    ShowIcon(m_gamIcon, icon);
    ShowIcon(m_gamIconRate, icon);
}

void UIWzRatePopup::OnDestroy()
{
    if (i == this) {
        i = nullptr;
    }
}

bool UIWzRatePopup::ShowRatePopup()
{
    if (!i) {
        return false;
    }
    i->Enable(true);
    return i->IsEnabled();
}

void UIWzRatePopup::ShowStage(bool like)
{
    SetShown(m_rateBar, !like);
    SetShown(m_doYouLikeBar, like);
    // Calls the base version, since this class's own Enable(true) would count another request.
    UIPage::Enable(true);
    Clock::SetTimeScale(0);
}

void UIWzRatePopup::Enable(bool bEnable)
{
    if (!bEnable) {
        UIPage::Enable(false);
        Clock::SetTimeScale(1);
        return;
    }
    if (m_rateShown) {
        return;
    }
    SettingsStore& store = SettingsStore::I();
    // The like stage is done, so requests now count towards the rating stage. With a limit of 3,
    // two return here and the third opens it.
    if (m_likeShown) {
        ++RateCount;
        if (RateCount < WzRemoteCfgs::GetPleaseRatePopUp()) {
            return;
        }
        m_rateShown = true;
        // Stored before the stage opens, so it counts as shown even if the game is quit without an
        // answer.
        store.SetInt(GAME_RATED_KEY, 1);
        ShowStage(false);
        return;
    }
    ++RateCount;
    // The key may have been stored since Awake; then the flag catches up and this request opens
    // nothing, though it stays counted.
    if (IsStored(DO_YOU_LIKE_KEY)) {
        m_likeShown = true;
        return;
    }
    if (RateCount < WzRemoteCfgs::GetRatingPopUp()) {
        return;
    }
    store.SetInt(DO_YOU_LIKE_KEY, 1);
    m_likeShown = true;
    // The second stage counts from zero, not from the requests that led to the first.
    RateCount = 0;
    ShowStage(true);
}

void UIWzRatePopup::SetRated()
{
    m_likeShown = true;
    m_rateShown = true;
    SettingsStore::I().SetInt(DO_YOU_LIKE_KEY, 1);
    SettingsStore::I().SetInt(GAME_RATED_KEY, 1);
}

void UIWzRatePopup::Close()
{
    Enable(false);
    Show(false);
    // Gone at once; a later stage fades in from nothing.
    m_fTransitionFactor = 0;
    // Leftover velocity would otherwise carry into the next fade-in.
    m_fVelocity = 0;
    if (CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(0);
    }
}

void UIWzRatePopup::OnButtonClicked(Button& button)
{
    UIPage::OnButtonClicked(button);
    if (IsName(button, "RateButton")) {
        Close();
        WzHelper::RateUs(true);
        SetRated();
    } else if (IsName(button, "YesButton")) {
        // Leaves the rated flag alone, so the rating stage can still come after further requests;
        // ExitButton rules it out for good.
        Close();
    } else if (IsName(button, "ExitButton")) {
        Close();
        SetRated();
    }
}

void UIWzRatePopup::LateUpdate()
{
    // The page fade, on unscaled time: the popup itself has stopped the game's clock.
    const float dt = Clock::UnscaledDeltaTime();
    const float noLimit = std::numeric_limits<float>::infinity();
    if (IsEnabled()) {
        m_fTransitionFactor = SmoothDamp(m_fTransitionFactor, 1.f, m_fVelocity, m_fSmoothDampTime, noLimit, dt);
        if (m_fTransitionFactor > 0.9f && !m_dontUseRaycaster && Input::GetBackKeyDown()) {
            OnBackButtonDown();
        }
    } else {
        m_fTransitionFactor = SmoothDamp(m_fTransitionFactor, 0.f, m_fVelocity, m_fSmoothDampTime, noLimit, dt);
        // SmoothDamp nears 0 gradually, so below 0.01 the page counts as gone and is hidden.
        if (m_fTransitionFactor < 0.01f) {
            Show(false);
        }
    }
    if (CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(m_fTransitionFactor);
    }
    for (const Handle<UIMovHelper>& mover : m_moveUIs) {
        if (UIMovHelper* m = mover.Get()) {
            m->OnUpdate();
        }
    }
    m_timer += dt;
}
