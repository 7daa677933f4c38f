/*
 * Sets the group's alpha to 0 on each enable and raises it to 1 over the following frames, in game
 * time.
 */
#include "ui/UIFadeIn.h"

#include <algorithm>

#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasGroup.h"

void UIFadeIn::OnEnable()
{
    if (!m_canvasGroup) {
        m_canvasGroup = GetComponent<CanvasGroup>();
    }
    if (CanvasGroup* group = m_canvasGroup.Get()) {
        group->SetAlpha(0);
    }
}

void UIFadeIn::Update()
{
    CanvasGroup* group = m_canvasGroup.Get();
    if (group && group->GetAlpha() < 1) {
        // A frame of 0.1 seconds adds 0.2; the minimum stops the last step at 1.
        group->SetAlpha(std::min(1.f, group->GetAlpha() + FADE_IN_SPEED * Clock::DeltaTime()));
    }
}
