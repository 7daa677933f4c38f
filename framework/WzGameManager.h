#pragma once
#include <functional>
#include <string_view>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

// The game-wide manager and its rewarded-video entry: it starts a rewarded video for a placement,
// waits until the ad policy reports it finished, and calls the caller back exactly once, no sooner
// than REWARD_DELAY seconds after the policy first reported the end. Starting a second video while
// one is awaited replaces the stored callback.
class WzGameManager : public Component {
public:
    using OnRewaredCallBack = std::function<void(bool success)>;
    using VideoCallback = OnRewaredCallBack;

    static constexpr float REWARD_DELAY = 0.1f;

    static WzGameManager* I() { return s_instance.Get(); }

    // Whether a video started; false (without calling back) when none is loaded.
    virtual bool ShowVideoAds(int p, int extraData, OnRewaredCallBack callBack);
    // The placement is the reward event's name, handed unchanged to the ad SDK.
    bool ShowPPVideoAds(std::string_view eventName, OnRewaredCallBack callBack);
    bool IsShowingAds() const { return m_waittingForVideo; }
    bool HasPendingVideo() const { return m_waittingForVideo; }
    int VideoAdsPosition() const { return m_videoAdsPosition; }
    int VideoAdsExtraData() const { return m_videoAdsExtraData; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    virtual void OnRewared(bool success);

    OnRewaredCallBack m_rewaredCallBack;
    bool m_waittingForVideo { false };
    float m_timeSinceFinished { 0 };
    int m_videoAdsPosition { -1 };
    int m_videoAdsExtraData { -1 };

private:
    static inline Handle<WzGameManager> s_instance;
};
