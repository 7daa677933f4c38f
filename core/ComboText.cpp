/*
 * Animates a caption from a timer that Show resets. Show activates it at zero size and alpha,
 * Update scales and fades it, and the object switches itself off at the end.
 */
#include "core/ComboText.h"

#include "core/Math.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/CanvasGroup.h"

void ComboText::Awake()
{
    if (!m_canvasGroup) {
        m_canvasGroup = GetComponent<CanvasGroup>();
    }
}

void ComboText::Show()
{
    GetGameObject().SetActive(true);
    m_stateTimer = 0;
    m_delayTimer = 0;
    GetTransform().localScale = { 0, 0, 1 };
    if (m_canvasGroup) {
        m_canvasGroup->SetAlpha(0);
    }
}

void ComboText::Update()
{
    const float dt = Clock::DeltaTime();
    m_delayTimer -= dt;
    if (m_delayTimer > 0) {
        return;
    }
    m_stateTimer += dt;
    const float s = m_stateTimer;
    // The clamped value stays at 1 until 0.75 s, as (1.25 - 0.75) * 2 = 1, and falls to 0 at 1.25
    // s.
    const float a = Math::SmoothStep(Mathf::Clamp((1.25f - s) * 2.f, 0.f, 1.f)) - dt;
    // The factor 2 - a is near 1 while opaque and reaches 2 as the fade ends.
    const float scale = Math::ScaleHandler2(true, s, 0.4f) * (2.f - a);
    GetTransform().localScale = { scale, scale, 1 };
    if (m_canvasGroup) {
        m_canvasGroup->SetAlpha(Mathf::Clamp01(a));
    }
    if (a <= 0) {
        GetGameObject().SetActive(false);
    }
}
