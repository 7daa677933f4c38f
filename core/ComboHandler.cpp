/*
 * Shows a caption and a burst for a combo, then runs a routine until the caption and the reward
 * page are gone. ShowCombo sets m_currText and ComboRoutine clears it as its last act, so
 * IsShowing covers the whole celebration and the board can wait on it.
 */
#include "core/ComboHandler.h"

#include "ads/UIShowingIAd.h"
#include "cash/QuillonPPCardHandler.h"
#include "cash/UIPPAdd.h"
#include "core/ComboText.h"
#include "core/CombineEffect.h"
#include "platform/runtime/Random.h"

void ComboHandler::Awake()
{
    for (const Handle<ComboText>& text : m_texts) {
        if (text) {
            text->GetGameObject().SetActive(false);
        }
    }
}

bool ComboHandler::ShowCombo(int combo)
{
    if (combo <= 0) {
        return false;
    }
    if (m_comboEffect) {
        // Play ignores a burst still marked as playing, so it is stopped first.
        m_comboEffect->Stop(false);
        m_comboEffect->Play();
    }
    std::vector<ComboText*> matching;
    ComboText* last = nullptr;
    for (const Handle<ComboText>& text : m_texts) {
        if (!text) {
            continue;
        }
        text->GetGameObject().SetActive(false);
        last = text.Get();
        if (text->m_comboID == combo) {
            matching.push_back(text.Get());
        }
    }
    // Captions sharing the ID are drawn from at random. With no match the last live caption
    // serves, so a combo above the prepared ones still gets one.
    ComboText* chosen = matching.empty() ? last : matching[static_cast<size_t>(Random::Range(0, static_cast<int>(matching.size())))];
    if (!chosen) {
        return false;
    }
    // Set before the routine starts, because its first loop reads it.
    m_currText = chosen;
    chosen->Show();
    StartRoutine(ComboRoutine());
    return true;
}

Routine ComboHandler::ComboRoutine()
{
    // The caption switches itself off when its fade ends, which ends this wait.
    while (m_currText && m_currText->GetGameObject().IsActiveSelf()) {
        co_await WaitFrame {};
    }
    if (QuillonPPCardHandler::IsPPEnabled()) {
        if (m_comboEffect) {
            m_comboEffect->Stop(false);
        }
        UIPPAdd::ShowPPUI(QuillonPPCardHandler::Merge);
        // Gives the page the rest of the frame to open before the loop tests it.
        co_await WaitEndOfFrame {};
        while (UIPPAdd::IsEnabled() || UIShowingIAd::IsEnabled()) {
            co_await WaitFrame {};
        }
    }
    if (m_comboEffect) {
        m_comboEffect->Stop(false);
    }
    m_currText.Reset();
}
