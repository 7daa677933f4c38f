/*
 * Declares the interstitial's controller and, nested in it, the listener object that the SDK
 * calls. The host works through Init, TryLoad, IsReady and Show, while SDK events come in through
 * the listener and end in the private On... methods on the main thread. Init has to come first,
 * since the other calls have no effect until it has accepted a placement.
 */
#pragma once
#include <memory>
#include <string>

#include "ads/NorakitTypes.h"

class MediationSdk;

// Keeps one interstitial loaded; the interstitial counterpart of MediationRewardController, with the
// same once-per-show close.
class MediationInterController final {
public:
    class MediationInterListener final : public MediationInterstitialListener {
    public:
        explicit MediationInterListener(MediationInterController& owner);
        // Entry name of the latest Show, handed back to the host with its callbacks.
        std::string adEntry;
        void OnInterstitialLoaded(const std::string&) override;
        void OnInterstitialLoadFailed(const std::string&, const AdError& error) override;
        void OnInterstitialShow(const std::string&, const AdCallbackInfo& info) override;
        void OnInterstitialShowFailed(const std::string&, const AdError& error, const AdCallbackInfo&) override;
        void OnInterstitialVideoStart(const std::string&, const AdCallbackInfo&) override;
        void OnInterstitialVideoEnd(const std::string&, const AdCallbackInfo&) override;
        void OnInterstitialClose(const std::string&, const AdCallbackInfo& info) override;
        void OnInterstitialClick(const std::string&, const AdCallbackInfo& info) override;

    private:
        std::shared_ptr<MediationInterController*> m_owner;
        friend class MediationInterController;
    };

    MediationInterController();
    ~MediationInterController();

    std::string placementId;
    bool hasInit { false };
    LoadingStatus status { LoadingStatus::UNKNOW };
    // True from the show event until the work queued by the close runs; no load starts in between.
    bool isPlaying { false };
    NorakitInterstitialAdListener* listener { nullptr };
    // Init gives the SDK this object's address, so the controller must stay where it is from then
    // on.
    MediationInterListener mediationListener { *this };

    void Init(MediationSdk& sdk, const std::string& placement);
    void TryLoad();
    bool IsReady() const;
    void Show(const std::string& adEntry);

private:
    friend class MediationInterListener;
    void OnLoaded();
    void OnLoadFailed(const AdError& error);
    void OnShow(const AdCallbackInfo& info);
    void OnClosed(const AdCallbackInfo& info);
    void OnClicked(const AdCallbackInfo& info);

    MediationSdk* m_sdk { nullptr };
    // True from the show event to the first close event. It falls earlier than isPlaying, which
    // waits for the queued work.
    bool m_showing { false };
};
