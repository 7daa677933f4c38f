#pragma once
#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

// The daily sign-in page. The sign-in feature runs only while the cash feature is on; until the
// sign-in issue lands the check therefore opens nothing, and the page exists so that the start
// routines that wait on it can ask whether it is enabled.
class UISign : public UIPage {
public:
    static UISign* I() { return s_instance.Get(); }
    static bool IsOpen() { return I() && I()->IsEnabled(); }
    // Once per calendar day shows the page (with the cash feature on); nothing with it off.
    static void CheckDailyReward();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Handle<UISign> s_instance;
};
