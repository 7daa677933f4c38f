/*
 * Sets one row's label, brightness, tick and claim marker from the day reached, first resetting it
 * to the dimmed state and then changing what that day calls for.
 */
#include "ui/DailyRewardNode.h"

#include <string>

#include "platform/runtime/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RichText.h"

void DailyRewardNode::SetDay(int day)
{
    if (RichText* text = m_dayText.Get()) {
        text->SetText("DAY " + std::to_string(m_id + 1));
    }
    GameObject* tick = m_tickIcon.Get();
    GameObject* claim = m_getButton.Get();
    CanvasGroup* group = m_canvasGroup.Get();
    if (tick) {
        tick->SetActive(false);
    }
    if (group) {
        group->SetAlpha(DIMMED_ALPHA);
        group->SetInteractable(false);
    }
    // m_id counts from 0 and day from 1: on day 3 the row with m_id 2 is lit, 0 and 1 get ticks.
    if (day == m_id + 1) {
        if (group) {
            group->SetAlpha(1);
            group->SetInteractable(true);
        }
        if (claim) {
            claim->SetActive(true);
        }
    } else if (m_id < day - 1) {
        if (tick) {
            tick->SetActive(true);
        }
        if (claim) {
            claim->SetActive(false);
        }
    }
}
