#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

class DailyRewardNode;

// The daily sign-in page and its once-a-day check. The whole feature runs only while the cash
// feature is on. The cycle day is advanced before the page shows, so the lit row is the day being
// signed now; closing the page (claim or exit) offers the "Sign" reward.
class UISign : public UIPage {
public:
    static UISign* I() { return s_instance.Get(); }
    static bool IsOpen() { return I() && I()->IsEnabled(); }
    // Once per local date (after the first run) advances the cycle and shows the page; on the first
    // run offers the free collect once per launch instead.
    static void CheckDailyReward();
    // The local date at midnight as the device writes it (US English: "12/17/2024 12:00:00 AM").
    static std::string TodayText();
    static void ResetFirstOpenForTests() { firstOpen = true; }

    void Enable(bool bEnable) override;
    void OnButtonClicked(Button& button) override;

    std::vector<Handle<DailyRewardNode>> m_nodes;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Handle<UISign> s_instance;
    static inline bool firstOpen { true };
};
