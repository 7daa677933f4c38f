/*
 * Loads a rewarded ad, shows it and works out whether that show earned its reward. The nested
 * listener queues the SDK's callbacks to the main thread, where the private On... methods keep the
 * flags, record events and queue the host callbacks. A reward event only sets m_rewarded; the host
 * learns the result with the close, so the reward has to be handled before the close to count. The
 * work queued by the close also frees isPlaying and requests the next ad.
 */
#include "ads/MediationRewardController.h"

#include "ads/Norakit.h"
#include "ads/NorakitEvent.h"
#include "platform/runtime/MainThreadDispatcher.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/MediationSdk.h"

namespace {

// Runs `call` on the owner on the main thread, unless the owner is gone by then.
template<typename F>
void OnMain(const std::shared_ptr<MediationRewardController*>& owner, F call)
{
    // The queued event must not prolong the life of the cell, so it keeps a weak reference and
    // locks it only while it runs.
    std::weak_ptr<MediationRewardController*> weak = owner;
    MainThreadDispatcher::Enqueue([weak, call] {
        if (auto alive = weak.lock(); alive && *alive) {
            call(**alive);
        }
    });
}

constexpr const char* TYPE = NorakitAdTypeText(NorakitAdType::reward);

} // namespace

// The cell made here holds nothing but the controller's address, which lets the controller's
// destructor cut off events that are already queued.
MediationRewardController::MediationRewardListener::MediationRewardListener(MediationRewardController& owner)
    : m_owner(std::make_shared<MediationRewardController*>(&owner))
{
}

void MediationRewardController::MediationRewardListener::OnRewardedLoaded(const std::string&)
{
    OnMain(m_owner, [](MediationRewardController& c) { c.OnLoaded(); });
}
void MediationRewardController::MediationRewardListener::OnRewardedLoadFailed(const std::string&, const AdError& error)
{
    OnMain(m_owner, [error](MediationRewardController& c) { c.OnLoadFailed(error); });
}
void MediationRewardController::MediationRewardListener::OnRewardedPlayStart(const std::string&, const AdCallbackInfo& info)
{
    OnMain(m_owner, [info](MediationRewardController& c) { c.OnPlayStart(info); });
}
void MediationRewardController::MediationRewardListener::OnRewardedPlayEnd(const std::string&, const AdCallbackInfo&)
{
    // Only logged, because the end of the video is not the end of the show: the flags stay set
    // until the close event.
    OnMain(m_owner, [](MediationRewardController&) { Norakit::DebugLog("[reward]play end"); });
}
void MediationRewardController::MediationRewardListener::OnRewardedPlayFailed(const std::string&, const AdError& error, const AdCallbackInfo&)
{
    OnMain(m_owner, [error](MediationRewardController& c) { c.OnPlayFailed(error); });
}
void MediationRewardController::MediationRewardListener::OnRewardedReward(const std::string&, const AdCallbackInfo&)
{
    OnMain(m_owner, [](MediationRewardController& c) { c.OnReward(); });
}
void MediationRewardController::MediationRewardListener::OnRewardedClosed(const std::string&, const AdCallbackInfo& info)
{
    OnMain(m_owner, [info](MediationRewardController& c) { c.OnClosed(info); });
}
void MediationRewardController::MediationRewardListener::OnRewardedClicked(const std::string&, const AdCallbackInfo& info)
{
    OnMain(m_owner, [info](MediationRewardController& c) { c.OnClicked(info); });
}

MediationRewardController::MediationRewardController() = default;

// From here on queued events find no controller and drop out, whatever order the queue runs them
// in.
MediationRewardController::~MediationRewardController() { *mediationListener.m_owner = nullptr; }

void MediationRewardController::Init(MediationSdk& sdk, const std::string& placement)
{
    m_sdk = &sdk;
    placementId = placement;
    // With fewer than 4 characters the placement is not registered and hasInit stays false, which
    // turns TryLoad and Show into no-ops and makes IsReady false.
    if (placement.size() < 4) {
        return;
    }
    sdk.SetRewardedListener(&mediationListener);
    sdk.AddPlacementSettings(AdKind::Rewarded, placement);
    hasInit = true;
}

void MediationRewardController::TryLoad()
{
    if (!hasInit || !m_sdk) {
        return;
    }
    if (!DeviceInfo::IsReachable()) {
        Norakit::DebugLog("[reward]skip load banner as network is not ok");
        return;
    }
    // Holds off a new request until the close has been worked off; the work queued by OnClosed
    // then calls this method again.
    if (isPlaying) {
        Norakit::DebugLog("[reward]skip load as ad is playing");
        return;
    }
    if (status == LoadingStatus::LOADING) {
        Norakit::DebugLog("[reward]skip load as ad is loading");
        return;
    }
    // Marks the request before it goes out. OnLoaded or OnLoadFailed ends this state, and until
    // then repeated calls, such as the adapter's periodic ones, are turned away.
    status = LoadingStatus::LOADING;
    Norakit::DebugLog("[reward]load reward " + placementId);
    m_sdk->Load(AdKind::Rewarded, placementId, {});
}

// The SDK's answer counts here, because the status can still say SUCCESS for an ad that has
// already been played.
bool MediationRewardController::IsReady() const { return hasInit && m_sdk && m_sdk->IsReady(placementId); }

void MediationRewardController::Show(const std::string& adEntry)
{
    if (!hasInit || !m_sdk) {
        return;
    }
    // Set first, since the callbacks of this show read the entry name from the listener.
    mediationListener.adEntry = adEntry;
    m_sdk->Show(placementId);
}

void MediationRewardController::OnLoaded()
{
    Norakit::Record(NorakitEvent::AD_LOAD, { { "unitId", placementId }, { "adtype", TYPE } });
    status = LoadingStatus::SUCCESS;
}

void MediationRewardController::OnLoadFailed(const AdError& error)
{
    Norakit::Record(NorakitEvent::AD_LOAD_FAIL, { { "unitId", placementId }, { "adtype", TYPE }, { "code", error.code }, { "message", error.message } });
    // Leaves LOADING, without which no later TryLoad would get through.
    status = LoadingStatus::FAILED;
}

void MediationRewardController::OnPlayStart(const AdCallbackInfo& info)
{
    isPlaying = true;
    m_showing = true;
    // A reward left over from an earlier show that never reported its close must not count for
    // this one.
    m_rewarded = false;
    auto params = CallbackInfoParams(info);
    params["unitId"] = placementId;
    params["adtype"] = TYPE;
    Norakit::Record(NorakitEvent::AD_SHOW, params);
    // A copy for the queued work, because adEntry may belong to a later Show by the time it runs.
    const std::string entry = mediationListener.adEntry;
    Norakit::NextFrame([this, entry, info] {
        if (listener) {
            listener->onRewardedVideoAdPlayStart(entry, info);
        }
    });
}

void MediationRewardController::OnPlayFailed(const AdError& error)
{
    const std::string entry = mediationListener.adEntry;
    // The error is captured by value too, as the reference is no longer valid when the work runs.
    Norakit::NextFrame([this, entry, error] {
        if (listener) {
            listener->onRewardedVideoAdPlayFail(entry, error.code, error.message);
        }
    });
}

void MediationRewardController::OnReward()
{
    // A reward counts only between play start and close: start, reward, close reports true to the
    // host, while a reward after the close changes nothing.
    if (m_showing) {
        m_rewarded = true;
    }
}

void MediationRewardController::OnClosed(const AdCallbackInfo& info)
{
    if (!m_showing) {
        Norakit::DebugLog("[reward]close of a show that was already closed is dropped");
        return;
    }
    m_showing = false;
    // Taken before the reset below, so the queued work carries the result of this show even if
    // another one starts before it runs.
    const bool rewarded = m_rewarded;
    m_rewarded = false;
    const std::string entry = mediationListener.adEntry;
    Norakit::NextFrame([this, entry, rewarded, info] {
        // Comes before TryLoad, which would otherwise skip the load as if the ad were still
        // playing.
        isPlaying = false;
        TryLoad();
        if (listener) {
            listener->onRewardedVideoAdPlayClosed(entry, rewarded, info);
        }
    });
}

void MediationRewardController::OnClicked(const AdCallbackInfo& info)
{
    // Recorded at once, while the host's callback waits for the next frame; no flag changes, so a
    // show may have several clicks.
    auto params = CallbackInfoParams(info);
    params["unitId"] = placementId;
    params["adtype"] = TYPE;
    Norakit::Record(NorakitEvent::AD_CLICK, params);
    const std::string entry = mediationListener.adEntry;
    Norakit::NextFrame([this, entry, info] {
        if (listener) {
            listener->onRewardedVideoAdPlayClicked(entry, info);
        }
    });
}
