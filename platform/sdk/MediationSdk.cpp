/*
 * Takes an ad from request to closing. A load fetches a creative on the worker and stores it under
 * its placement; a show on the main thread takes it out and puts up a page. What the page reports
 * back becomes worker jobs that look up the listener under the mutex and call it with the mutex
 * released. Reward and close callbacks may first sit in a held list, which moves on only when Step
 * is called.
 */
#include "platform/sdk/MediationSdk.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/MediationAdView.h"
#include "platform/sdk/SdkHttp.h"

namespace {

// Reads one field without throwing on a bad type: a missing key or a value of the wrong JSON type
// gives the fallback. A boolean does not count as a number, so true read as an int gives the
// fallback too.
template<typename T>
T Field(const nlohmann::json& object, const char* key, T fallback)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if constexpr (std::is_same_v<T, std::string>) {
        return it->is_string() ? it->get<std::string>() : fallback;
    } else {
        return it->is_number() ? it->get<T>() : fallback;
    }
}

// The service's answer: a creative, or the no-fill's code and message.
std::optional<AdCreative> ParseFill(const nlohmann::json& answer, AdError& error)
{
    // Codes tell the cases apart: "-2" is an answer that cannot be used, while a well-formed
    // no-fill carries the service's own code or "3001". A "fill" of 1 is not a boolean and so
    // gives "-2".
    const auto fill = answer.find("fill");
    if (fill == answer.end() || !fill->is_boolean()) {
        error = { "-2", "the fill answer has no \"fill\"" };
        return std::nullopt;
    }
    if (!fill->get<bool>()) {
        error = { Field<std::string>(answer, "code", "3001"), Field<std::string>(answer, "message", "no fill") };
        return std::nullopt;
    }
    const auto c = answer.find("creative");
    if (c == answer.end() || !c->is_object()) {
        error = { "-2", "the fill answer has no creative" };
        return std::nullopt;
    }
    AdCreative creative;
    creative.id = Field<std::string>(*c, "id", "");
    creative.title = Field<std::string>(*c, "title", "");
    creative.seconds = Field<double>(*c, "seconds", 15.0);
    // A missing length has become 15 by now and passes; 0, negative lengths and anything above 600
    // fail, while 600 itself is allowed. The negated comparison would also catch a NaN.
    if (!(creative.seconds > 0) || creative.seconds > 600) {
        error = { "-2", "the creative's length is out of range" };
        return std::nullopt;
    }
    creative.info.networkFirmId = Field<int>(*c, "network_firm_id", 0);
    creative.info.adsourceId = Field<std::string>(*c, "adsource_id", "");
    creative.info.adsourceIndex = Field<int>(*c, "adsource_index", 0);
    creative.info.adsourcePrice = Field<double>(*c, "adsource_price", 0.0);
    creative.info.isHeaderBidding = Field<int>(*c, "is_header_bidding", 0);
    creative.info.publisherRevenue = Field<double>(*c, "publisher_revenue", 0.0);
    creative.info.networkType = Field<std::string>(*c, "network_type", "");
    creative.info.networkPlacementId = Field<std::string>(*c, "network_placement_id", "");
    return creative;
}

} // namespace

// The text goes into the fill request as its kind parameter, so changing it changes what the
// service is asked.
const char* AdKindText(AdKind kind)
{
    switch (kind) {
    case AdKind::Rewarded: return "reward";
    case AdKind::Interstitial: return "interstitial";
    case AdKind::Banner: return "banner";
    }
    return "reward";
}

MediationSdk::MediationSdk() = default;

MediationSdk::~MediationSdk()
{
    // Detaching clears the page's pointer to this layer, so the page is not left pointing at an
    // object that is going away.
    for (Handle<MediationAdView>* view : { &m_adView, &m_bannerView }) {
        if (MediationAdView* v = view->Get()) {
            v->Detach();
            GameObject::Destroy(&v->GetGameObject());
        }
    }
}

void MediationSdk::SetServiceHost(std::string host)
{
    std::lock_guard lock(m_mutex);
    m_host = std::move(host);
}

void MediationSdk::Init(std::string appId, std::string appKey)
{
    {
        std::lock_guard lock(m_mutex);
        m_appId = std::move(appId);
    }
    m_appKey = std::move(appKey);
    m_initialized = true;
}

// The layer does not own the listener. Jobs read the pointer when they run, so null silences those
// still queued, but a call already under way runs outside the lock and needs the listener alive.
void MediationSdk::SetRewardedListener(MediationRewardedListener* listener)
{
    std::lock_guard lock(m_mutex);
    m_rewarded = listener;
}

void MediationSdk::SetInterstitialListener(MediationInterstitialListener* listener)
{
    std::lock_guard lock(m_mutex);
    m_interstitial = listener;
}

void MediationSdk::SetBannerListener(MediationBannerListener* listener)
{
    std::lock_guard lock(m_mutex);
    m_banner = listener;
}

void MediationSdk::AddPlacementSettings(AdKind kind, const std::string& placementId, std::map<std::string, std::string> settings)
{
    std::lock_guard lock(m_mutex);
    Placement& placement = m_placements[placementId];
    placement.kind = kind;
    placement.settings = std::move(settings);
}

void MediationSdk::Load(AdKind kind, const std::string& placementId, std::map<std::string, std::string>)
{
    std::string host, appId;
    {
        std::lock_guard lock(m_mutex);
        Placement& placement = m_placements[placementId];
        placement.kind = kind;
        // One request per placement at a time: a second load folds into the first, and the single
        // answer serves both.
        if (placement.loading) {
            return;
        }
        placement.loading = true;
        host = m_host;
        appId = m_appId;
    }
    m_worker.Post([this, kind, placementId, host, appId] { FetchFill(kind, placementId, host, appId); });
}

// Runs on the worker. A missing Init, an empty host or an unusable answer ends in the same store
// and notify steps as a fill, so the loading flag is cleared and the placement can load again.
void MediationSdk::FetchFill(AdKind kind, const std::string& placementId, std::string host, std::string appId)
{
    AdError error;
    std::optional<AdCreative> creative;
    if (!m_initialized) {
        error = { "-1", "the mediation layer is not initialised" };
    } else if (host.empty()) {
        error = { "-1", "no ad service is set" };
    } else {
        std::string why;
        const std::string url = host + FILL_PATH + "?kind=" + AdKindText(kind) + "&placement=" + SdkHttp::Encode(placementId)
            + "&app=" + SdkHttp::Encode(appId) + "&device=" + SdkHttp::Encode(DeviceInfo::DeviceId());
        if (auto answer = SdkHttp::GetJson(url, why)) {
            creative = ParseFill(*answer, error);
        } else {
            error = { "-1", why };
        }
    }
    MediationRewardedListener* rewarded = nullptr;
    MediationInterstitialListener* interstitial = nullptr;
    MediationBannerListener* banner = nullptr;
    {
        std::lock_guard lock(m_mutex);
        Placement& placement = m_placements[placementId];
        placement.loading = false;
        // A failed load stores an empty value, which also drops an earlier creative not yet shown.
        placement.creative = creative;
        rewarded = m_rewarded;
        interstitial = m_interstitial;
        banner = m_banner;
    }
    // Called after the lock is released, as the mutex is not recursive and a listener may ask
    // IsReady or load again. The state is already stored, so a loaded callback finds the placement
    // ready unless a show has taken the creative meanwhile.
    switch (kind) {
    case AdKind::Rewarded:
        if (rewarded) {
            creative ? rewarded->OnRewardedLoaded(placementId) : rewarded->OnRewardedLoadFailed(placementId, error);
        }
        break;
    case AdKind::Interstitial:
        if (interstitial) {
            creative ? interstitial->OnInterstitialLoaded(placementId) : interstitial->OnInterstitialLoadFailed(placementId, error);
        }
        break;
    case AdKind::Banner:
        if (banner) {
            creative ? banner->OnBannerLoaded(placementId) : banner->OnBannerLoadFailed(placementId, error);
        }
        break;
    }
}

bool MediationSdk::IsReady(const std::string& placementId) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_placements.find(placementId);
    return m_initialized && it != m_placements.end() && it->second.creative.has_value();
}

std::optional<AdCreative> MediationSdk::TakeCreative(const std::string& placementId)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_placements.find(placementId);
    if (it == m_placements.end() || !it->second.creative) {
        return std::nullopt;
    }
    std::optional<AdCreative> creative = std::move(it->second.creative);
    // Moving from an optional leaves it engaged, so without the reset IsReady would stay true with
    // a moved-from creative.
    it->second.creative.reset();
    return creative;
}

void MediationSdk::Show(const std::string& placementId)
{
    AdKind kind = AdKind::Rewarded;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_placements.find(placementId);
        // An unknown placement counts as rewarded, so its failure goes to the rewarded listener.
        kind = it == m_placements.end() ? AdKind::Rewarded : it->second.kind;
    }
    // The check for a showing ad comes first so that a refused show does not use up the creative;
    // it stays ready for a later one.
    std::optional<AdCreative> creative = m_adView ? std::nullopt : TakeCreative(placementId);
    if (!creative) {
        const AdError error { "4001", m_adView ? "another ad is on screen" : "no ad is ready for this placement" };
        m_worker.Post([this, kind, placementId, error] {
            std::unique_lock lock(m_mutex);
            if (kind == AdKind::Interstitial && m_interstitial) {
                auto* listener = m_interstitial;
                lock.unlock();
                listener->OnInterstitialShowFailed(placementId, error, {});
            } else if (kind == AdKind::Rewarded && m_rewarded) {
                auto* listener = m_rewarded;
                lock.unlock();
                listener->OnRewardedPlayFailed(placementId, error, {});
            }
        });
        return;
    }
    m_adView = MediationAdView::Create(*this, kind, placementId, *creative);
    const AdCallbackInfo info = creative->info;
    m_worker.Post([this, kind, placementId, info] {
        std::unique_lock lock(m_mutex);
        if (kind == AdKind::Interstitial && m_interstitial) {
            auto* listener = m_interstitial;
            lock.unlock();
            listener->OnInterstitialShow(placementId, info);
            listener->OnInterstitialVideoStart(placementId, info);
        } else if (kind == AdKind::Rewarded && m_rewarded) {
            auto* listener = m_rewarded;
            lock.unlock();
            listener->OnRewardedPlayStart(placementId, info);
        }
    });
}

// The end-of-play callback goes straight to the worker while the reward goes through the quirks,
// so with "late:30" the end is queued at once and the reward only on the 30th Step.
void MediationSdk::OnViewReward(MediationAdView& view)
{
    // Copies, since the page may be destroyed before the worker gets to the job.
    const std::string placementId = view.PlacementId();
    const AdCallbackInfo info = view.Creative().info;
    m_worker.Post([this, placementId, info] {
        std::unique_lock lock(m_mutex);
        if (auto* listener = m_rewarded) {
            lock.unlock();
            listener->OnRewardedPlayEnd(placementId, info);
        }
    });
    SendQuirky([this, placementId, info] {
        std::unique_lock lock(m_mutex);
        if (auto* listener = m_rewarded) {
            lock.unlock();
            listener->OnRewardedReward(placementId, info);
        }
    });
}

void MediationSdk::OnViewClosed(MediationAdView& view)
{
    const std::string placementId = view.PlacementId();
    const AdCallbackInfo info = view.Creative().info;
    const AdKind kind = view.Kind();
    // Frees the slot at once, so another Show can succeed even while this ad's close callback is
    // held back. The comparison leaves a different ad's page alone.
    if (m_adView.Get() == &view) {
        m_adView.Reset();
    }
    // An interstitial has no earlier end signal here, so its video end is sent on closing, however
    // long it ran; rewarded ads get theirs from OnViewReward.
    if (kind == AdKind::Interstitial) {
        m_worker.Post([this, placementId, info] {
            std::unique_lock lock(m_mutex);
            if (auto* listener = m_interstitial) {
                lock.unlock();
                listener->OnInterstitialVideoEnd(placementId, info);
            }
        });
    }
    SendQuirky([this, kind, placementId, info] {
        std::unique_lock lock(m_mutex);
        if (kind == AdKind::Interstitial && m_interstitial) {
            auto* listener = m_interstitial;
            lock.unlock();
            listener->OnInterstitialClose(placementId, info);
        } else if (kind == AdKind::Rewarded && m_rewarded) {
            auto* listener = m_rewarded;
            lock.unlock();
            listener->OnRewardedClosed(placementId, info);
        }
    });
}

void MediationSdk::OnViewClicked(MediationAdView& view)
{
    const std::string placementId = view.PlacementId();
    const AdCallbackInfo info = view.Creative().info;
    const AdKind kind = view.Kind();
    m_worker.Post([this, kind, placementId, info] {
        std::unique_lock lock(m_mutex);
        if (kind == AdKind::Interstitial && m_interstitial) {
            auto* listener = m_interstitial;
            lock.unlock();
            listener->OnInterstitialClick(placementId, info);
        } else if (kind == AdKind::Rewarded && m_rewarded) {
            auto* listener = m_rewarded;
            lock.unlock();
            listener->OnRewardedClicked(placementId, info);
        } else if (kind == AdKind::Banner && m_banner) {
            auto* listener = m_banner;
            lock.unlock();
            listener->OnBannerClick(placementId, info);
        }
    });
}

// Queues the job once or twice, directly or through the held list. With "duplicate,late:30" two
// entries wait 30 frames each and come due in the same Step.
void MediationSdk::SendQuirky(std::function<void()> job)
{
    const int copies = m_quirks.duplicate ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
        if (m_quirks.lateFrames > 0 || m_quirks.afterSceneLoad) {
            // The count of scene loads is noted so that Step can tell a new one: held at 3, the
            // entry waits until it differs from 3.
            m_held.push_back({ m_quirks.lateFrames, SceneManager::LoadHistory().size(), m_quirks.afterSceneLoad, job });
        } else {
            m_worker.Post(job);
        }
    }
}

// An entry goes out once both its conditions hold, and they are waited for side by side. With 2
// frames left, the first Step makes it 1 and the second 0, and it is posted then unless a scene
// load is still awaited.
void MediationSdk::Step()
{
    const size_t sceneLoads = SceneManager::LoadHistory().size();
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->framesLeft > 0) {
            --it->framesLeft;
        }
        const bool loaded = !it->waitForSceneLoad || sceneLoads != it->sceneLoadsAtHold;
        if (it->framesLeft <= 0 && loaded) {
            m_worker.Post(std::move(it->job));
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
}

void MediationSdk::LoadBanner(const std::string& placementId, int width, int height)
{
    {
        // The block ends the lock before Load, which takes the same mutex itself.
        std::lock_guard lock(m_mutex);
        Placement& placement = m_placements[placementId];
        placement.bannerWidth = width;
        placement.bannerHeight = height;
    }
    Load(AdKind::Banner, placementId);
}

void MediationSdk::ShowBanner(const std::string& placementId, BannerPosition position)
{
    m_bannerPlacement = placementId;
    m_bannerPosition = position;
    if (MediationAdView* old = m_bannerView.Get()) {
        old->Detach();
        GameObject::Destroy(&old->GetGameObject());
        m_bannerView.Reset();
    }
    // A fresh fill replaces the kept creative; without one the last banner creative is shown
    // again, so a banner can be put up repeatedly after a single load.
    if (std::optional<AdCreative> fresh = TakeCreative(placementId)) {
        m_bannerCreative = std::move(fresh);
    }
    if (!m_bannerCreative) {
        return;
    }
    int height = 0;
    {
        std::lock_guard lock(m_mutex);
        height = m_placements[placementId].bannerHeight;
    }
    m_bannerView = MediationAdView::Create(*this, AdKind::Banner, placementId, *m_bannerCreative, position, height);
    const AdCallbackInfo info = m_bannerCreative->info;
    m_worker.Post([this, placementId, info] {
        std::unique_lock lock(m_mutex);
        if (auto* listener = m_banner) {
            lock.unlock();
            listener->OnBannerImpression(placementId, info);
        }
    });
}

// A hidden strip is only switched on again, with no new impression; if its page is gone,
// ShowBanner builds one at the last position and reports an impression, provided a creative is at
// hand.
void MediationSdk::ReShowBanner(const std::string& placementId)
{
    if (MediationAdView* view = m_bannerView.Get()) {
        view->GetGameObject().SetActive(true);
        return;
    }
    ShowBanner(placementId, m_bannerPosition);
}

void MediationSdk::HideBanner(const std::string&)
{
    if (MediationAdView* view = m_bannerView.Get()) {
        view->GetGameObject().SetActive(false);
    }
}

// Forgets both the kept creative and the one waiting in the placement, so ShowBanner puts up
// nothing for it until another load is filled.
void MediationSdk::ClearBanner(const std::string& placementId)
{
    if (MediationAdView* view = m_bannerView.Get()) {
        view->Detach();
        GameObject::Destroy(&view->GetGameObject());
    }
    m_bannerView.Reset();
    m_bannerCreative.reset();
    std::lock_guard lock(m_mutex);
    m_placements[placementId].creative.reset();
}

bool MediationSdk::IsBannerVisible() const
{
    const MediationAdView* view = m_bannerView.Get();
    return view && view->GetGameObject().IsActiveInHierarchy();
}
