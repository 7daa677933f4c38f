/*
 * Brings the reward rows and the claim caption up to date with the user's consecutive day count
 * each time the page is enabled. Awake registers the page as the instance that I() returns.
 */
#include "ui/UIDailyRewardList.h"

#include <string>

#include "core/UserData.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RichText.h"
#include "ui/DailyRewardNode.h"

void UIDailyRewardList::Awake()
{
    s_instance = this;
    UIPage::Awake();
}

void UIDailyRewardList::OnDestroy()
{
    // A newer page may have registered already, and its entry must not be wiped.
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

void UIDailyRewardList::Enable(bool bEnable)
{
    UIPage::Enable(bEnable);
    if (!bEnable) {
        return;
    }
    const int day = UserData::GetConsecutiveDays();
    for (const Handle<DailyRewardNode>& node : m_rewardNodes) {
        if (DailyRewardNode* n = node.Get()) {
            n->SetDay(day);
        }
    }
    m_currentDayIndex = day;
    if (RichText* claim = m_claimText.Get()) {
        claim->SetText("CLAIM DAY " + std::to_string(day));
        // The caption's parent is switched on too, since text under an inactive object would stay
        // hidden.
        if (Transform* parent = claim->GetTransform().GetParent()) {
            parent->GetGameObject().SetActive(true);
        }
    }
}
