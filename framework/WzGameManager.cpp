/*
 * Shows a rewarded video and later passes the outcome to the caller's callback. ShowVideoAds
 * stores the request and sets the waiting flag, Update polls the ads object until the video has
 * been finished for REWARD_DELAY, and OnRewared clears the request and asks for the next video.
 */
#include "framework/WzGameManager.h"

#include "framework/WzRewardedAds.h"
#include "platform/runtime/Clock.h"

void WzGameManager::Awake() { s_instance = this; }

void WzGameManager::OnDestroy()
{
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

bool WzGameManager::ShowPPVideoAds(std::string_view eventName, OnRewaredCallBack callBack)
{
    if (WzRewardedAds* ads = WzRewardedAds::Current()) {
        ads->SetRewardedVideoName(eventName);
    }
    return ShowVideoAds(-1, -1, std::move(callBack));
}

bool WzGameManager::ShowVideoAds(int p, int extraData, OnRewaredCallBack callBack)
{
    m_rewaredCallBack = std::move(callBack);
    m_timeSinceFinished = 0;
    m_videoAdsPosition = -1;
    m_videoAdsExtraData = -1;
    WzRewardedAds* ads = WzRewardedAds::Current();
    if (!ads || !ads->IsRewardBasedVideoLoaded()) {
        return false;
    }
    m_waittingForVideo = true;
    m_videoAdsPosition = p;
    m_videoAdsExtraData = extraData;
    ads->ShowRewardBasedVideo(false);
    return true;
}

void WzGameManager::Update()
{
    if (!m_waittingForVideo) {
        return;
    }
    WzRewardedAds* ads = WzRewardedAds::Current();
    if (!ads || !ads->IsRewaredVideoFinished()) {
        m_timeSinceFinished = 0;
        return;
    }
    if (m_timeSinceFinished >= REWARD_DELAY) {
        // The shown flag is read here, before OnRewared resets the ads object's flags.
        OnRewared(ads->IsRewaredVideoShown());
        return;
    }
    // Added after the test, so the reward comes a frame after the delay is reached.
    m_timeSinceFinished += Clock::DeltaTime();
}

void WzGameManager::OnRewared(bool success)
{
    m_waittingForVideo = false;
    m_videoAdsPosition = -1;
    m_videoAdsExtraData = -1;
    if (WzRewardedAds* ads = WzRewardedAds::Current()) {
        ads->ResetRewardedVideoFlags();
        ads->RequestRewaredVideo();
        ads->ResetTimer(0);
    }
    // Moved out and cleared before the call, so a callback that starts another video keeps the new
    // callback it stores.
    if (OnRewaredCallBack callBack = std::move(m_rewaredCallBack)) {
        m_rewaredCallBack = nullptr;
        callBack(success);
    }
}
