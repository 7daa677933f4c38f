#pragma once
#include <vector>

#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

class DailyRewardNode;
class RichText;

// A second presentation of the sign-in cycle (no flow of the game opens it): the rows and a
// "CLAIM DAY n" caption for the cycle day reached.
class UIDailyRewardList : public UIPage {
public:
    static UIDailyRewardList* I() { return s_instance.Get(); }

    void Enable(bool bEnable) override;

    Handle<RichText> m_claimText;
    std::vector<Handle<DailyRewardNode>> m_rewardNodes;
    Handle<GameObject> m_coinIcon;
    Handle<GameObject> m_bottleIcon;
    Handle<RichText> m_currencyText;
    int m_currentDayIndex { -1 };

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Handle<UIDailyRewardList> s_instance;
};
