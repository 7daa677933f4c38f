/*
 * Takes an interstitial from load to close. TryLoad requests it, Show hands it to the SDK, and the
 * nested listener queues the SDK's callbacks to the main thread, where the private On... methods
 * update the flags, record events and pass the news to the host through Norakit::NextFrame.
 * isPlaying blocks loading from the show event until the work queued by the close has run, and
 * that work requests the next ad. The listener's adEntry carries the name given to the latest Show
 * into the host callbacks.
 */
#include "ads/MediationInterController.h"

#include "ads/Norakit.h"
#include "ads/NorakitEvent.h"
#include "platform/runtime/MainThreadDispatcher.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/MediationSdk.h"

namespace {

// Runs `call` on the owner on the main thread, unless the owner is gone by then.
template<typename F>
void OnMain(const std::shared_ptr<MediationInterController*>& owner, F call)
{
    // Weak, so a queued event does not keep the cell alive after the listener that owns it has
    // been destroyed.
    std::weak_ptr<MediationInterController*> weak = owner;
    MainThreadDispatcher::Enqueue([weak, call] {
        if (auto alive = weak.lock(); alive && *alive) {
            call(**alive);
        }
    });
}

constexpr const char* TYPE = NorakitAdTypeText(NorakitAdType::interstitial);

} // namespace

// The shared pointer owns a small cell holding the controller's address, not the controller
// itself. Queued events watch that cell, and the controller's destructor nulls it.
MediationInterController::MediationInterListener::MediationInterListener(MediationInterController& owner)
    : m_owner(std::make_shared<MediationInterController*>(&owner))
{
}

void MediationInterController::MediationInterListener::OnInterstitialLoaded(const std::string&)
{
    OnMain(m_owner, [](MediationInterController& c) { c.OnLoaded(); });
}
void MediationInterController::MediationInterListener::OnInterstitialLoadFailed(const std::string&, const AdError& error)
{
    OnMain(m_owner, [error](MediationInterController& c) { c.OnLoadFailed(error); });
}
void MediationInterController::MediationInterListener::OnInterstitialShow(const std::string&, const AdCallbackInfo& info)
{
    OnMain(m_owner, [info](MediationInterController& c) { c.OnShow(info); });
}
void MediationInterController::MediationInterListener::OnInterstitialShowFailed(const std::string&, const AdError& error, const AdCallbackInfo&)
{
    // Touches no flag: isPlaying and m_showing are set by the show event, not by the call to Show,
    // so a show that never began has nothing to undo.
    OnMain(m_owner, [error](MediationInterController&) { Norakit::DebugLog("[inter]show fail " + error.code + " " + error.message); });
}
void MediationInterController::MediationInterListener::OnInterstitialVideoStart(const std::string&, const AdCallbackInfo&)
{
    OnMain(m_owner, [](MediationInterController&) { Norakit::DebugLog("[inter]video start"); });
}
void MediationInterController::MediationInterListener::OnInterstitialVideoEnd(const std::string&, const AdCallbackInfo&)
{
    OnMain(m_owner, [](MediationInterController&) { Norakit::DebugLog("[inter]video end"); });
}
void MediationInterController::MediationInterListener::OnInterstitialClose(const std::string&, const AdCallbackInfo& info)
{
    OnMain(m_owner, [info](MediationInterController& c) { c.OnClosed(info); });
}
void MediationInterController::MediationInterListener::OnInterstitialClick(const std::string&, const AdCallbackInfo& info)
{
    OnMain(m_owner, [info](MediationInterController& c) { c.OnClicked(info); });
}

MediationInterController::MediationInterController() = default;

// Events that are still queued find a null address and are skipped instead of reaching a destroyed
// controller.
MediationInterController::~MediationInterController() { *mediationListener.m_owner = nullptr; }

void MediationInterController::Init(MediationSdk& sdk, const std::string& placement)
{
    m_sdk = &sdk;
    placementId = placement;
    // An id shorter than 4 characters, an empty one included, leaves hasInit false. The SDK then
    // gets no listener, IsReady stays false, and TryLoad and Show do nothing.
    if (placement.size() < 4) {
        return;
    }
    sdk.SetInterstitialListener(&mediationListener);
    sdk.AddPlacementSettings(AdKind::Interstitial, placement);
    hasInit = true;
}

void MediationInterController::TryLoad()
{
    if (!hasInit || !m_sdk) {
        return;
    }
    // This check and the two below come before the status changes, so a refused call leaves no
    // trace and a later one can succeed.
    if (!DeviceInfo::IsReachable()) {
        Norakit::DebugLog("[inter]skip load banner as network is not ok");
        return;
    }
    if (isPlaying) {
        Norakit::DebugLog("[inter]skip load as ad is playing");
        return;
    }
    if (status == LoadingStatus::LOADING) {
        Norakit::DebugLog("[inter]skip load as ad is loading");
        return;
    }
    // Set before the request, so further calls are refused until OnLoaded or OnLoadFailed has run
    // on the main thread.
    status = LoadingStatus::LOADING;
    Norakit::DebugLog("[inter]load inter " + placementId);
    m_sdk->Load(AdKind::Interstitial, placementId);
}

// Asks the SDK and not the status, which stays SUCCESS after an ad has been shown until the next
// load begins.
bool MediationInterController::IsReady() const { return hasInit && m_sdk && m_sdk->IsReady(placementId); }

void MediationInterController::Show(const std::string& adEntry)
{
    if (!hasInit || !m_sdk) {
        return;
    }
    // Stored before the SDK call, so that the events of this show find their entry name.
    mediationListener.adEntry = adEntry;
    m_sdk->Show(placementId);
}

void MediationInterController::OnLoaded()
{
    Norakit::Record(NorakitEvent::AD_LOAD, { { "unitId", placementId }, { "adtype", TYPE } });
    status = LoadingStatus::SUCCESS;
}

void MediationInterController::OnLoadFailed(const AdError& error)
{
    Norakit::Record(NorakitEvent::AD_LOAD_FAIL, { { "unitId", placementId }, { "adtype", TYPE }, { "code", error.code }, { "message", error.message } });
    // TryLoad refuses only LOADING, so FAILED opens the way for another request.
    status = LoadingStatus::FAILED;
}

void MediationInterController::OnShow(const AdCallbackInfo& info)
{
    isPlaying = true;
    m_showing = true;
    auto params = CallbackInfoParams(info);
    params["unitId"] = placementId;
    params["adtype"] = TYPE;
    Norakit::Record(NorakitEvent::AD_SHOW, params);
    // Copied now, because another Show could overwrite adEntry before the queued work runs.
    const std::string entry = mediationListener.adEntry;
    Norakit::NextFrame([this, entry, info] {
        // The listener is looked up when the work runs, so one that was set or cleared in the
        // meantime is respected.
        if (listener) {
            listener->onInterstitialAdShow(entry, info);
        }
    });
}

void MediationInterController::OnClosed(const AdCallbackInfo& info)
{
    // For the events show, close, close, the first close clears m_showing and the second stops
    // here, so the host hears of one close and one new load is requested.
    if (!m_showing) {
        Norakit::DebugLog("[inter]close of a show that was already closed is dropped");
        return;
    }
    m_showing = false;
    const std::string entry = mediationListener.adEntry;
    Norakit::NextFrame([this, entry, info] {
        // Must be cleared before TryLoad, which refuses while an ad is playing. The load is
        // requested before the host is told, so the host's callback may already see the status
        // LOADING.
        isPlaying = false;
        TryLoad();
        if (listener) {
            listener->onInterstitialAdClose(entry, info);
        }
    });
}

void MediationInterController::OnClicked(const AdCallbackInfo& info)
{
    // A click changes no flag, so repeated clicks are each recorded and reported.
    auto params = CallbackInfoParams(info);
    params["unitId"] = placementId;
    params["adtype"] = TYPE;
    Norakit::Record(NorakitEvent::AD_CLICK, params);
    const std::string entry = mediationListener.adEntry;
    Norakit::NextFrame([this, entry, info] {
        if (listener) {
            listener->onInterstitialAdClick(entry, info);
        }
    });
}
