/*
 * Shows and hides one card object from Update, triggered by the popup's time since it was last
 * shown. A tap hides the card without disarming it, so it can return once that time reaches
 * SHOW_TIMER again.
 */
#include "cash/FlyingPPCard.h"

#include "cash/QuillonPPCardHandler.h"
#include "cash/UIPPAdd.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"

void FlyingPPCard::Awake()
{
    SetShown(false);
    m_isEnable = false;
}

void FlyingPPCard::Disable()
{
    m_isEnable = false;
    SetShown(false);
}

bool FlyingPPCard::IsShown() const
{
    const GameObject* card = m_flyingPPObj.Get();
    return card && card->IsActiveSelf();
}

void FlyingPPCard::SetShown(bool shown)
{
    if (GameObject* card = m_flyingPPObj.Get()) {
        card->SetActive(shown);
    }
}

void FlyingPPCard::Update()
{
    if (!m_isEnable) {
        return;
    }
    if (IsShown()) {
        // Counts the seconds the card has been up; the wait before it comes from
        // GetTimeSinceShown.
        m_timer += Clock::DeltaTime();
        if (UIPPAdd::IsEnabled()) {
            SetShown(false);
        }
    } else if (UIPPAdd::GetTimeSinceShown() >= SHOW_TIMER) {
        m_timer = 0;
        SetShown(true);
    }
}

void FlyingPPCard::OnClicked()
{
    UIPPAdd::ShowPPUI(QuillonPPCardHandler::FlyPP);
    SetShown(false);
}
