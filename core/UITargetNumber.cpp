/*
 * Keeps the target number and its label in step, switching the display on first if it is inactive,
 * so that the replayed effect can show.
 */
#include "core/UITargetNumber.h"

#include <string>

#include "platform/ui/RichText.h"

void UITargetNumber::SetNumberNumber(int number)
{
    if (!GetGameObject().IsActiveSelf()) {
        GetGameObject().SetActive(true);
    }
    m_number = number;
    StartAnim();
    if (m_text) {
        m_text->SetText(std::to_string(number));
    }
}

void UITargetNumber::StartAnim()
{
    // Re-activating the holder replays its appear effect.
    if (GameObject* holder = m_holder.Get()) {
        holder->SetActive(false);
        holder->SetActive(true);
    }
}
