#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/MediationAdapter.h"
#include "ads/NorakitAnalytics.h"
#include "ads/NorakitConfig.h"
#include "ads/NorakitHeartbeat.h"
#include "ads/NorakitTypes.h"
#include "ads/StaticInfo.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class AttributionSdk;
class WebRequest;

// The publisher's ads and analytics SDK, a component its host adds to an object of its own. The
// first instance survives scene loads; a later one destroys its object at once. On its first frame
// it reads "NorakitConfig.json", and with a usable file starts ad mediation and attribution, builds
// the install's facts, records "game_start" and starts the heartbeat; from then on every frame runs
// the upload step and the mediation step. Without a usable file it stays uninitialised: records
// stay queued and nothing is sent or loaded.
//
// Everything runs on the main thread. Mediation and attribution callbacks come from worker threads
// through the main-thread dispatcher; callbacks for the host are run one frame after their event.
class Norakit final : public Component {
public:
    static constexpr const char* VERSION = "v0.2.2";
    using AttributionListener = std::function<void(const AttributionInfo&)>;
    using Params = std::map<std::string, std::string>;

    Norakit();
    ~Norakit() override;

    static Norakit* Instance() { return s_instance.Get(); }

    // Records an event when the SDK exists (main thread; the queue itself takes producers on any thread).
    static void Record(const std::string& eventName, const Params& params);
    // "ss:" lines, written while the configuration's debug switch is on.
    static void DebugLog(const std::string& line);
    // Runs work at the start of the SDK's next frame (dropped when there is no SDK).
    static void NextFrame(std::function<void()> work);

    void Log(const std::string& eventName) { Record(eventName, {}); }
    void Log(const std::string& eventName, const Params& params) { Record(eventName, params); }
    void SetAttributionInfoListener(AttributionListener listener);
    const std::optional<AttributionInfo>& GetAttributionInfo() const { return m_attribution; }
    const StaticInfo& GetStaticInfo() const { return m_staticInfo; }
    bool IsInitialized() const { return m_initialized; }
    bool IsDebug() const { return m_config && m_config->debug; }
    const std::optional<NorakitConfig>& Config() const { return m_config; }

    NorakitAnalytics& Analytics() { return m_analytics; }
    MediationAdapter& Mediation() { return m_mediation; }
    NorakitHeartbeat& Heartbeat() { return m_heartbeat; }
    AttributionSdk* Attribution() const { return m_attributionSdk.get(); }

    // The conversion data arrived (main thread): parse, keep, hand over.
    void OnConversionData(const std::string& text);

    // Reads the configuration from this file instead of the asset folder's (tests and tools); empty
    // goes back to the asset folder.
    static void SetConfigPath(std::string path) { s_configPath = std::move(path); }
    // The ad, attribution and remote-configuration host, and the two log endpoints.
    static std::string ServiceHost();
    static std::string LogEndpoint(bool chn);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReadConfig(const std::string& text);
    void StartWithConfig();
    void StartAttribution();
    void HandOver();

    std::optional<NorakitConfig> m_config;
    StaticInfo m_staticInfo;
    NorakitAnalytics m_analytics;
    NorakitHeartbeat m_heartbeat;
    std::optional<AttributionInfo> m_attribution;
    AttributionListener m_attributionListener;
    bool m_handedOver { false };
    bool m_initialized { false };
    bool m_duplicate { false };
    std::unique_ptr<WebRequest> m_configRequest;
    std::vector<std::function<void()>> m_nextFrame;
    // Before the adapter: the adapter's worker is stopped first, then the attribution's.
    std::unique_ptr<AttributionSdk> m_attributionSdk;
    MediationAdapter m_mediation;

    static inline Handle<Norakit> s_instance;
    static inline std::string s_configPath;
};
