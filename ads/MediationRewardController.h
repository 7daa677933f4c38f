#pragma once
#include <memory>
#include <string>

#include "ads/NorakitTypes.h"

class MediationSdk;

// Keeps one rewarded ad loaded and turns the mediation layer's events (which arrive on its worker
// thread and are moved to the main thread by the dispatcher) into records and host callbacks one
// frame later. A show is closed once: a repeated close callback, as mediation layers sometimes send,
// is dropped, and the reward flag belongs to the show that started last.
class MediationRewardController final {
public:
    // The mediation layer's listener: remembers the placement name of the last show and hands
    // every event to the main thread.
    class MediationRewardListener final : public MediationRewardedListener {
    public:
        explicit MediationRewardListener(MediationRewardController& owner);
        std::string adEntry;
        void OnRewardedLoaded(const std::string&) override;
        void OnRewardedLoadFailed(const std::string&, const AdError& error) override;
        void OnRewardedPlayStart(const std::string&, const AdCallbackInfo& info) override;
        void OnRewardedPlayEnd(const std::string&, const AdCallbackInfo& info) override;
        void OnRewardedPlayFailed(const std::string&, const AdError& error, const AdCallbackInfo& info) override;
        void OnRewardedReward(const std::string&, const AdCallbackInfo& info) override;
        void OnRewardedClosed(const std::string&, const AdCallbackInfo& info) override;
        void OnRewardedClicked(const std::string&, const AdCallbackInfo& info) override;

    private:
        std::shared_ptr<MediationRewardController*> m_owner;
        friend class MediationRewardController;
    };

    MediationRewardController();
    ~MediationRewardController();

    std::string placementId;
    bool hasInit { false };
    LoadingStatus status { LoadingStatus::UNKNOW };
    bool isPlaying { false };
    NorakitRewardedVideoListener* listener { nullptr };
    MediationRewardListener mediationListener { *this };

    void Init(MediationSdk& sdk, const std::string& placement);
    void TryLoad();
    bool IsReady() const;
    void Show(const std::string& adEntry);

private:
    friend class MediationRewardListener;
    void OnLoaded();
    void OnLoadFailed(const AdError& error);
    void OnPlayStart(const AdCallbackInfo& info);
    void OnPlayFailed(const AdError& error);
    void OnReward();
    void OnClosed(const AdCallbackInfo& info);
    void OnClicked(const AdCallbackInfo& info);

    MediationSdk* m_sdk { nullptr };
    bool m_showing { false };
    bool m_rewarded { false };
};
