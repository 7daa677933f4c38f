#pragma once
#include <memory>
#include <string>

#include "ads/NorakitTypes.h"

class MediationSdk;

// Keeps the banner loaded and shows it where the host last asked while the host wants it shown.
// Impressions and clicks reach the host in the step that handles them.
class MediationBannerController final : public MediationBannerListener {
public:
    MediationBannerController();
    ~MediationBannerController() override;

    std::string placementId;
    int bannerWidth { 0 };
    int bannerHeight { 0 };
    LoadingStatus status { LoadingStatus::UNKNOW };
    bool hasFirstShow { false };
    bool hasInit { false };
    bool canShow { false };
    BannerPos lastPos { BannerPos::BOTTOM };
    NorakitBannerAdListener* listener { nullptr };

    void Init(MediationSdk& sdk, const std::string& placement, int width, int height);
    void TryLoad();
    void Show(BannerPos pos);
    void Hide();
    void Remove();
    bool IsShowing() const;

    // Mediation events (worker thread), moved to the main thread.
    void OnBannerLoaded(const std::string&) override;
    void OnBannerLoadFailed(const std::string&, const AdError& error) override;
    void OnBannerImpression(const std::string&, const AdCallbackInfo& info) override;
    void OnBannerClick(const std::string&, const AdCallbackInfo& info) override;

private:
    void ShowAt(BannerPos pos);

    MediationSdk* m_sdk { nullptr };
    bool m_shownOnce { false };
    std::shared_ptr<MediationBannerController*> m_self;
};
