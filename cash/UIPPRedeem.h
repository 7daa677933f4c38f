#pragma once
#include <cstdint>
#include <string>

#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

class GameObject;
class RichText;

// The redeem information page: how much is needed to cash out and how much is still missing, with
// a rules view and a tips view. Exactly one of its three views shows; it always opens on the main
// one. It sends no redeem request (the SDK's own panel does that).
class UIPPRedeem : public UIPage {
public:
    static inline int32_t REDEEM_LIMIT { 10000 };

    void Enable(bool bEnable) override;
    void UpdateTexts();
    void OnButtonClicked(Button& button) override;

    // The "more to cash out" line for a missing amount in cents.
    static std::string NeedMoreText(int32_t cents);

    Handle<RichText> m_needText;
    Handle<RichText> m_rulesText;
    Handle<RichText> m_needMoreText;
    Handle<GameObject> m_mainBar;
    Handle<GameObject> m_ruleBar;
    Handle<GameObject> m_tipsBar;

private:
    void ShowView(GameObject* view);
};
