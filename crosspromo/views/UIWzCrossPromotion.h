#pragma once
#include <memory>
#include <string_view>

#include "platform/runtime/Handle.h"
#include "ui/UIPage.h"

class AppInfo;
class RichText;
class WzStreamVideo;

// The promotion popup: offers one game of the catalogue that is not installed here. Only every few
// requests lead to an offer: the first on the 10th request, later ones on every 5th (the handler's
// m_remainingCounter); a request that picks an installed game offers nothing, and the next request
// tries the next game at once.
class UIWzCrossPromotion : public UIPage {
public:
    static constexpr int FIRST_REQUESTS = 10;

    static inline Handle<UIWzCrossPromotion> instance;

    std::shared_ptr<AppInfo> m_showingApp;
    int m_nAppCounter { 0 };
    int m_nRemainning { FIRST_REQUESTS };
    // Not part of the page's contract: the offered game's name and video, filled for each offer.
    Handle<RichText> m_nameText;
    Handle<WzStreamVideo> m_video;

    bool ShowCrossPromotion();
    bool IsHaveCrossPromotion() const;
    static bool IsAppInstalled(std::string_view bundleID);

    void OnButtonClicked(Button& button) override;

protected:
    void Awake() override;
    void OnDestroy() override;
};
