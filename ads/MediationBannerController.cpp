/*
 * Loads a banner and brings together two facts that can arrive in either order: whether the host
 * wants it shown (canShow) and whether the SDK has it (status). Show displays a loaded banner at
 * once; otherwise the load event does so later. SDK events are queued to the main thread before
 * they touch the controller's state. Remove clears the banner and immediately starts loading a new
 * one.
 */
#include "ads/MediationBannerController.h"

#include "ads/Norakit.h"
#include "ads/NorakitEvent.h"
#include "platform/runtime/MainThreadDispatcher.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/MediationSdk.h"

namespace {

constexpr const char* TYPE = NorakitAdTypeText(NorakitAdType::banner);

// Runs `call` on the controller on the main thread. The queued work holds only a weak reference to
// the cell with the controller's address, so an event that comes up after the controller is gone
// does nothing.
template<typename F>
void OnMain(const std::shared_ptr<MediationBannerController*>& self, F call)
{
    std::weak_ptr<MediationBannerController*> weak = self;
    MainThreadDispatcher::Enqueue([weak, call] {
        if (auto alive = weak.lock(); alive && *alive) {
            call(**alive);
        }
    });
}

BannerPosition ToPosition(BannerPos pos) { return pos == BannerPos::TOP ? BannerPosition::Top : BannerPosition::Bottom; }

} // namespace

MediationBannerController::MediationBannerController()
    : m_self(std::make_shared<MediationBannerController*>(this))
{
}

MediationBannerController::~MediationBannerController() { *m_self = nullptr; }

void MediationBannerController::Init(MediationSdk& sdk, const std::string& placement, int width, int height)
{
    m_sdk = &sdk;
    placementId = placement;
    bannerWidth = width;
    bannerHeight = height;
    // An id shorter than 4 characters leaves hasInit false: TryLoad then returns at once, and Show
    // only notes what the host wants.
    if (placement.size() < 4) {
        return;
    }
    sdk.SetBannerListener(this);
    sdk.AddPlacementSettings(AdKind::Banner, placement);
    hasInit = true;
}

void MediationBannerController::TryLoad()
{
    // A refused call leaves the status as it was, so a banner that could not load for lack of
    // network is tried again by the adapter's next round.
    if (!hasInit || !m_sdk || !DeviceInfo::IsReachable() || status == LoadingStatus::LOADING) {
        return;
    }
    status = LoadingStatus::LOADING;
    Norakit::DebugLog("[banner]load banner " + placementId);
    m_sdk->LoadBanner(placementId, bannerWidth, bannerHeight);
}

void MediationBannerController::Show(BannerPos pos)
{
    // Noted even when nothing is loaded yet, because OnBannerLoaded reads both fields to decide
    // whether and where to show.
    canShow = true;
    lastPos = pos;
    if (hasInit && status == LoadingStatus::SUCCESS) {
        ShowAt(pos);
    }
}

void MediationBannerController::ShowAt(BannerPos pos)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_sdk->ShowBanner(placementId, ToPosition(pos));
    } else {
        m_sdk->ReShowBanner(placementId);
    }
}

void MediationBannerController::Hide()
{
    canShow = false;
    if (m_sdk) {
        m_sdk->HideBanner(placementId);
    }
}

void MediationBannerController::Remove()
{
    canShow = false;
    hasFirstShow = false;
    m_shownOnce = false;
    if (m_sdk) {
        m_sdk->ClearBanner(placementId);
    }
    // Reset before TryLoad, which would refuse if a load were still marked as LOADING. canShow is
    // already false, so the new banner stays hidden until the next Show.
    status = LoadingStatus::UNKNOW;
    TryLoad();
}

bool MediationBannerController::IsShowing() const { return m_sdk && m_sdk->IsBannerVisible(); }

void MediationBannerController::OnBannerLoaded(const std::string&)
{
    OnMain(m_self, [](MediationBannerController& c) {
        c.status = LoadingStatus::SUCCESS;
        // A Hide during the load has cleared canShow; the banner then stays loaded but is not
        // shown.
        if (c.canShow) {
            c.ShowAt(c.lastPos);
        }
    });
}

void MediationBannerController::OnBannerLoadFailed(const std::string&, const AdError& error)
{
    OnMain(m_self, [error](MediationBannerController& c) {
        // FAILED is one of the two states for which the adapter's LoadAll asks for the banner
        // again.
        c.status = LoadingStatus::FAILED;
        Norakit::DebugLog("[banner]load fail " + error.code + " " + error.message);
    });
}

void MediationBannerController::OnBannerImpression(const std::string&, const AdCallbackInfo& info)
{
    // The info is captured by value because the reference ends with this callback, while the work
    // runs later.
    OnMain(m_self, [info](MediationBannerController& c) {
        c.hasFirstShow = true;
        auto params = CallbackInfoParams(info);
        params["unitId"] = c.placementId;
        params["adtype"] = TYPE;
        Norakit::Record(NorakitEvent::AD_SHOW, params);
        if (c.listener) {
            c.listener->onAdImpress(c.placementId, info);
        }
    });
}

void MediationBannerController::OnBannerClick(const std::string&, const AdCallbackInfo& info)
{
    OnMain(m_self, [info](MediationBannerController& c) {
        auto params = CallbackInfoParams(info);
        params["unitId"] = c.placementId;
        params["adtype"] = TYPE;
        Norakit::Record(NorakitEvent::AD_CLICK, params);
        if (c.listener) {
            c.listener->onAdClick(c.placementId, info);
        }
    });
}
