/*
 * Runs a page's life: Awake collects its parts and leaves it disabled and hidden, Enable opens or
 * closes it, and Update plays the fade and the movers. Closing only clears the touch flag and
 * tells the manager; Update hides the object later, when the fade has run out. Button presses
 * reach the virtual OnButtonClicked through listeners attached in Awake. Enable and Update share
 * the canvas group's touch flag as the page's enabled state.
 */
#include "ui/UIPage.h"

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SmoothDamp.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiImage.h"
#include "ui/RadiusRaycaster.h"
#include "ui/UIHandler.h"
#include "ui/UIMovHelper.h"

namespace {
void FillButtons(UIPage& page)
{
    page.m_buttons.clear();
    for (Button* b : page.GetGameObject().GetComponentsInChildren<Button>(true)) {
        page.m_buttons.emplace_back(b);
    }
}
} // namespace

// With editor false only empty references are filled, so parts assigned beforehand survive; with
// editor true every part is looked up again.
void UIPage::SetUp(bool editor)
{
    if (editor || !m_canvasGroup) {
        m_canvasGroup = GetComponent<CanvasGroup>();
    }
    if (editor || !m_canvas) {
        m_canvas = GetComponent<Canvas>();
    }
    if (editor || !m_darkBG) {
        for (const auto& child : GetGameObject().Children()) {
            if (!child->IsDestroyed() && child->GetName() == "DarkPanel") {
                if (UiImage* image = child->GetComponent<UiImage>()) {
                    m_darkBG = image;
                }
                // The search ends at the first live child with this name, even if it has no image.
                break;
            }
        }
    }
    if (editor || m_moveUIs.empty()) {
        m_moveUIs.clear();
        for (UIMovHelper* mover : GetGameObject().GetComponentsInChildren<UIMovHelper>(false)) {
            m_moveUIs.emplace_back(mover);
        }
    }
    if (editor || m_buttons.empty()) {
        FillButtons(*this);
    }
    if (editor || !m_raycaster) {
        m_raycaster = GetComponent<RadiusRaycaster>();
    }
}

void UIPage::OnValidate()
{
    if (m_validate) {
        m_validate = false;
        SetUp(true);
    }
}

void UIPage::Awake()
{
    SetUp(false);
    m_fTransitionFactor = 0;
    if (CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(0);
    }
    // Needs the canvas group and movers found by SetUp, since it clears the touch flag and sets
    // the movers to hide.
    Enable(false);
    Show(false);
    UpdateButtonOnClickedListenter(false);
    if (m_dontUseRaycaster) {
        DisableRaycaster();
    }
}

void UIPage::Show(bool bShow) { GetGameObject().SetActive(bShow); }

bool UIPage::IsShowing() const { return GetGameObject().IsActiveSelf(); }

void UIPage::Enable(bool bEnable)
{
    // Without a canvas group the flag has nowhere to live, and IsEnabled stays false.
    if (CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetBlocksRaycasts(bEnable);
    }
    if (bEnable) {
        GetGameObject().SetActive(true);
        m_timer = 0;
    }
    for (const Handle<UIMovHelper>& mover : m_moveUIs) {
        if (UIMovHelper* m = mover.Get()) {
            m->m_bHide = !bEnable;
            if (bEnable) {
                // Only opening snaps the movers to their hidden place, so they slide in from
                // there; on closing they slide out from wherever they are.
                m->ResetMe();
            }
        }
    }
    UIHandler* manager = UIHandler::I();
    if (bEnable) {
        // The order is raised before the manager hears of the page, because it keeps the enabled
        // pages sorted by that order.
        UpdateSortingOrder();
        if (manager) {
            manager->OnMenuEnable(this);
        }
    } else if (manager) {
        manager->OnMenuDisable(this);
    }
}

bool UIPage::IsEnabled() const
{
    const CanvasGroup* group = m_canvasGroup.Get();
    return group && group->GetBlocksRaycasts();
}

// A page is modal when its dark panel takes touches; a page that opts out of the raycaster never
// is.
bool UIPage::IsModalUI()
{
    if (m_dontUseRaycaster) {
        return false;
    }
    const UiImage* dark = m_darkBG.Get();
    return dark && dark->IsRaycastTarget();
}

void UIPage::OnButtonClicked(Button& button)
{
    Log::Info(button.GetName());
    UIHandler::ButtonClicked();
}

void UIPage::OnMessageReceiver(MB, const std::string&) { }

void UIPage::OnBackButtonDown() { UIHandler::ButtonClicked(); }

void UIPage::SetSortingOrder(int order)
{
    if (Canvas* canvas = m_canvas.Get()) {
        canvas->SetSortingOrder(order);
    }
}

int UIPage::GetSortingOrder() const
{
    const Canvas* canvas = m_canvas.Get();
    return canvas ? canvas->GetSortingOrder() : 0;
}

void UIPage::UpdateSortingOrder()
{
    UIHandler* manager = UIHandler::I();
    // Pages at the fixed order or with m_dontChangeOrder keep their place and do not use up a
    // number from the shared counter.
    if (!manager || GetSortingOrder() == FIXED_SORTING_ORDER || m_dontChangeOrder) {
        return;
    }
    // The counter grows with each raise, so a page opened at counter 7 gets 8 and draws above
    // those raised before it.
    manager->SetSortingOrder(manager->GetSortingOrder() + 1);
    SetSortingOrder(manager->GetSortingOrder());
}

void UIPage::EnableRaycaster()
{
    // The opt-out blocks enabling only; DisableRaycaster always works, and Awake relies on that.
    if (m_dontUseRaycaster) {
        return;
    }
    if (RadiusRaycaster* raycaster = m_raycaster.Get()) {
        raycaster->SetEnabled(true);
    }
}

void UIPage::DisableRaycaster()
{
    if (RadiusRaycaster* raycaster = m_raycaster.Get()) {
        raycaster->SetEnabled(false);
    }
}

void UIPage::UpdateButtonOnClickedListenter(bool reset)
{
    if (reset || m_buttons.empty()) {
        FillButtons(*this);
    }
    // The listeners capture handles rather than pointers, so a click that arrives after the page
    // or button is destroyed finds null and does nothing.
    Handle<UIPage> self(this);
    for (const Handle<Button>& handle : m_buttons) {
        Button* button = handle.Get();
        if (!button) {
            continue;
        }
        // Clearing first keeps a repeated call from firing OnButtonClicked twice per press; it
        // also drops listeners that other code added to the button.
        button->OnClick().RemoveAllListeners();
        Handle<Button> target(button);
        button->OnClick().AddListener([self, target] {
            UIPage* page = self.Get();
            Button* b = target.Get();
            if (page && b) {
                page->OnButtonClicked(*b);
            }
        });
    }
}

// A three-way result, not a less-than test: a standard sort needs a predicate that checks for a
// value below 0.
int UIPage::SortingOrderSort(const UIPage* m1, const UIPage* m2)
{
    if (m1 == m2) {
        return 0;
    }
    const int o1 = m1->GetSortingOrder();
    const int o2 = m2->GetSortingOrder();
    if (o1 > o2) {
        return -1;
    }
    return o1 == o2 ? 0 : 1;
}

bool UIPage::IsName(const Button& button, std::string_view name) { return button.GetName() == name; }

void UIPage::Update()
{
    // The smoothing time follows the time scale: at scale 0.5, 0.15 becomes 0.075.
    const float smoothTime = m_fSmoothDampTime * Clock::TimeScale();
    if (IsEnabled()) {
        m_fTransitionFactor = SmoothDamp(m_fTransitionFactor, 1.f, m_fVelocity, smoothTime);
        // The back key is ignored until the fade-in has passed 0.9, so a page that is still
        // appearing does not react to it.
        if (m_fTransitionFactor > 0.9f && !m_dontUseRaycaster && Input::GetBackKeyDown()) {
            OnBackButtonDown();
        }
    } else {
        m_fTransitionFactor = SmoothDamp(m_fTransitionFactor, 0.f, m_fVelocity, smoothTime);
        // Damping only creeps towards 0, so a small threshold decides when the fade is over and
        // the object can be switched off.
        if (m_fTransitionFactor < 0.01f) {
            Show(false);
        }
    }
    if (CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(m_fTransitionFactor);
    }
    for (const Handle<UIMovHelper>& mover : m_moveUIs) {
        if (UIMovHelper* m = mover.Get()) {
            // The page movers have no Update of their own and stand still unless stepped here.
            m->OnUpdate();
        }
    }
    m_timer += Clock::DeltaTime();
}
