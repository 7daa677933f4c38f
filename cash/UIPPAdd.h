#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cash_sdk/QoUIInterface.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Routine.h"
#include "ui/UIPage.h"

class GameObject;
class RichText;
class UIGivePPHandler;
class UIPPText;

// The cash reward popup, and the game's UI for the cash-out SDK. A reward event goes through
// ShowPPUI to the SDK, whose rules decide; an allowed offer comes back in ShowCollectPanel within
// the same call and opens the page with m_payPallAdd cents. While free collects remain the offer is
// collected directly, later only after a rewarded video. Collecting grants once (m_payPallAdd is -1
// from then on), flies the icons and counts the label up to the new balance, then closes.
class UIPPAdd : public UIPage, public QoUIInterface {
public:
    static UIPPAdd* I() { return s_instance.Get(); }
    // The popup is open with an offer or its exit (the raising sites wait on this).
    static bool IsEnabled() { return I() && I()->UIPage::IsEnabled(); }

    static void ShowPPUI(std::string_view eventName);
    static float GetTimeSinceShown();
    static void ResetLastShowTime();
    static double LastShowTime() { return _lastShowTime; }
    // Grants `value` cents once a configuration is held: SDK cash and collect counters, saved, and
    // the game's mirror set from the SDK's counter.
    static void CollectCash(int32_t value);

    // Every event a raising site asked for while the feature was on (its own name, before any
    // renaming, whether or not a popup could open), oldest first; and
    // every offer opened, with the name it opened under.
    static const std::vector<std::string>& RaisedEvents() { return _raised; }
    static void ClearRaisedEvents() { _raised.clear(); }
    struct Offer {
        std::string eventName;
        int32_t cents { 0 };
        bool withVideo { false };
        bool collected { false };
    };
    static const std::vector<Offer>& Offers() { return _offers; }
    static void ClearOffers() { _offers.clear(); }

    // Holds (true) and releases the board while an offer is open, when a game-flow controller
    // exists; the game wires it to its board.
    static inline std::function<void(bool hold)> boardHold;

    // QoUIInterface
    void OpenQo(const QoConfig& config, QoCallbackManager& manager) override;
    void ShowCollectPanel(const std::string& name, const CanShowResult& result) override;
    void CollectAdFinish(bool isSuccess) override;

    void Enable(bool bEnable) override;
    void OnButtonClicked(Button& button) override;

    // The offered amount as the popup writes it: "$" and the cents as dollars.
    static std::string PlusText(int32_t cents);
    bool IsWithVideo() const { return m_withVideo; }

    Handle<RichText> m_plusText;
    Handle<GameObject> m_holder;
    Handle<GameObject> m_collectHolder;
    Handle<GameObject> m_collectWithAdHolder;
    Handle<GameObject> m_collectWithAdBehavior;
    int32_t m_payPallAdd { -1 };
    std::string m_eventName;
    Handle<UIGivePPHandler> m_ppHandler;
    Handle<UIPPText> m_ppText;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void InternalShowPPUI(const std::string& name, const CanShowResult* result);
    void OnShown();
    void OnHidden();
    void Collect();
    void CollectWithVideo();
    Routine ExitRoutine(int32_t old);

    bool m_withVideo { false };
    bool m_open { false };
    static inline Handle<UIPPAdd> s_instance;
    static inline double _lastShowTime { 0 };
    static inline std::vector<std::string> _raised;
    static inline std::vector<Offer> _offers;
};
