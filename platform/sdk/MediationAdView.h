#pragma once
#include <string>

#include "platform/runtime/Component.h"
#include "platform/sdk/MediationTypes.h"

class Button;
class MediationSdk;
class RichText;

// The mediation layer's own page for a shown ad: a full-screen creative above the game (rewarded
// with a countdown to its reward, interstitial closable after a short delay), or a banner strip at
// an edge. It runs on unscaled frame time, so a paused game does not stop the ad. The close button
// is named "AdCloseButton", the creative "AdCreative".
class MediationAdView final : public Component {
public:
    // Above every page of the game, whose orders stay at or below 32767.
    static constexpr int SORTING_ORDER = 40000;

    // Builds the page on a new object in the persistent scene.
    static MediationAdView* Create(MediationSdk& sdk, AdKind kind, const std::string& placementId, const AdCreative& creative,
                                   BannerPosition position = BannerPosition::Bottom, int bannerHeightPixels = 0);

    AdKind Kind() const { return m_kind; }
    const std::string& PlacementId() const { return m_placementId; }
    const AdCreative& Creative() const { return m_creative; }
    double Elapsed() const { return m_elapsed; }
    bool IsRewardEarned() const { return m_rewardEarned; }
    bool CanClose() const;
    // The close button, for a player (or the built-in one) to tap.
    Button* CloseButton() const { return m_close; }
    // What a tap on the close button does; false while the ad cannot be closed yet.
    bool Close();
    void Click();
    void Detach() { m_sdk = nullptr; }

protected:
    void Update() override;

private:
    void Build(BannerPosition position, int bannerHeightPixels);
    void Refresh();

    MediationSdk* m_sdk { nullptr };
    AdKind m_kind { AdKind::Rewarded };
    std::string m_placementId;
    AdCreative m_creative;
    double m_elapsed { 0 };
    bool m_rewardEarned { false };
    bool m_closed { false };
    RichText* m_countdown { nullptr };
    Button* m_close { nullptr };
};
