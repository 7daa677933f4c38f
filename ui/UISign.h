#pragma once
#include <string>

#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

// The daily sign-in page and its once-a-day check. The whole feature runs only while the cash
// feature is on. The seven rows of the cycle come with the sign-in issue; the check, the stored
// day and cycle, and the page's two buttons are here because the start routines wait on them.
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

    void OnButtonClicked(Button& button) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Handle<UISign> s_instance;
    static inline bool firstOpen { true };
};
