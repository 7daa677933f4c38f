/*
 * Ties configuration, analytics, mediation, attribution and the heartbeat together in one object
 * that outlives scene changes. Start gets the config text, either from disk at once or by a
 * request that Update polls, and ReadConfig passes a valid config to StartWithConfig, which brings
 * the services up. From then on Update steps analytics, mediation and the heartbeat. Attribution
 * data and the host's listener can come in either order, and HandOver waits for both. The static
 * helpers Record, DebugLog and NextFrame do nothing while there is no instance.
 */
#include "ads/Norakit.h"

#include "ads/NorakitConversionListener.h"
#include "ads/NorakitEvent.h"
#include "framework/DeploymentConfig.h"
#include "platform/net/WebRequest.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/MainThreadDispatcher.h"
#include "platform/sdk/AttributionSdk.h"
#include "platform/sdk/DeviceInfo.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/store/FileSystem.h"

Norakit::Norakit() = default;
Norakit::~Norakit() = default;

void Norakit::Record(const std::string& eventName, const Params& params)
{
    if (Norakit* sdk = Instance()) {
        sdk->m_analytics.Add(NorakitLogItem(eventName, params));
    }
}

void Norakit::DebugLog(const std::string& line)
{
    Norakit* sdk = Instance();
    if (sdk && sdk->IsDebug()) {
        Log::Info("ss:" + line);
    }
}

void Norakit::NextFrame(std::function<void()> work)
{
    if (Norakit* sdk = Instance()) {
        sdk->m_nextFrame.push_back(std::move(work));
    }
}

std::string Norakit::ServiceHost() { return DeploymentConfig::Get("ads_host", "FRANDLE_ADS_HOST"); }

std::string Norakit::LogEndpoint(bool chn)
{
    const std::string host = chn ? DeploymentConfig::Get("eventlog_host_chn", "FRANDLE_EVENTLOG_HOST_CHN")
                                 : DeploymentConfig::Get("eventlog_host", "FRANDLE_EVENTLOG_HOST");
    // A host that is not configured gives an empty endpoint, not a bare path.
    return host.empty() ? std::string() : host + NorakitAnalytics::LOG_PATH;
}

void Norakit::Awake()
{
    // The first instance wins. A later one destroys its own object, and the flag makes its Start
    // and Update return at once if they are still called.
    if (s_instance) {
        m_duplicate = true;
        GameObject::Destroy(&GetGameObject());
        return;
    }
    s_instance = this;
    GameObject::DontDestroyOnLoad(&GetGameObject());
}

void Norakit::OnDestroy()
{
    // The destruction of a duplicate must not clear the pointer to the instance in use.
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

void Norakit::Start()
{
    if (m_duplicate) {
        return;
    }
    const std::string path = s_configPath.empty() ? FileSystem::Join(FileSystem::AssetPath(), NorakitConfig::FILE_NAME) : s_configPath;
    // A path containing "://" is fetched as a URL. In that case ReadConfig is called from Update
    // when the request is done, so the services start some frames later.
    if (path.find("://") != std::string::npos) {
        m_configRequest = WebRequest::Get(path);
        m_configRequest->Send();
        return;
    }
    // A file that cannot be read becomes empty text, which ReadConfig logs as a failure to read.
    ReadConfig(FileSystem::ReadAll(path).value_or(""));
}

void Norakit::ReadConfig(const std::string& text)
{
    if (text.empty()) {
        Log::Info("Norakit fail to read config file");
    } else {
        std::string error;
        m_config = NorakitConfig::Parse(text, static_cast<int>(Application::ScreenSize().x), error);
        if (m_config) {
            Log::Info("Norakit load config success from file ");
        } else {
            Log::Info("get config from file getting unknow error " + error);
        }
    }
    // Without a config m_initialized stays false: Update never steps the services, though it still
    // runs the work queued by NextFrame.
    if (!m_config) {
        Log::Info("Norakit fail to get any config from file or code");
        return;
    }
    StartWithConfig();
}

void Norakit::StartWithConfig()
{
    const NorakitConfig& config = *m_config;
    m_analytics.SetEndpoint(LogEndpoint(false));
    if (config.chn) {
        DebugLog("set to upload log to chn");
        m_analytics.SetEndpoint(LogEndpoint(true));
    }
    m_mediation.Init(config, ServiceHost());
    // Has to come before StaticInfo is built, because the device id is asked of the attribution
    // SDK created in here. The start event below in turn needs the model from StaticInfo.
    StartAttribution();
    m_staticInfo = StaticInfo::Build(config, m_attributionSdk ? m_attributionSdk->GetDeviceId() : std::string());
    Record(NorakitEvent::GAME_START, {
        { "model", m_staticInfo.model },
        { "version", VERSION },
        { "debug", config.debug ? "True" : "False" },
        { "attr_name", AttributionSdk::NAME },
        { "attr_version", AttributionSdk::VERSION },
        { "mediation_version", MediationSdk::VERSION },
        { "channel", config.ryChannel },
        { "adtag", config.adtag },
    });
    // Start and the Step in Update take the same unscaled clock, which the elapsed time depends
    // on.
    m_heartbeat.Start(Clock::UnscaledTime(), [](int passTime) { Record(NorakitEvent::HEARTBEAT, { { "passTime", std::to_string(passTime) } }); });
    m_initialized = true;
}

void Norakit::StartAttribution()
{
    const NorakitConfig& config = *m_config;
    if (config.attributionKey.empty()) {
        Log::Error("find error! no attribution key has set");
    }
    // An existing child object is reused, and the component is added only where it is missing, so
    // no second listener object appears.
    Transform* found = GetTransform().Find(NorakitConversionListener::OBJECT_NAME);
    GameObject* internal = found ? &found->GetGameObject() : nullptr;
    if (!internal) {
        internal = GameObject::Create(NorakitConversionListener::OBJECT_NAME, &GetTransform());
    }
    if (!internal->GetComponent<NorakitConversionListener>()) {
        internal->AddComponent<NorakitConversionListener>();
    }
    m_attributionSdk = std::make_unique<AttributionSdk>();
    m_attributionSdk->SetServiceHost(ServiceHost());
    m_attributionSdk->SetDebug(config.debug);
    m_attributionSdk->SetCollectAndroidId(true);
    m_attributionSdk->Init(config.attributionKey, config.appleid, NorakitConversionListener::OBJECT_NAME);
    // The callback holds a handle instead of `this` and resolves it only on the main thread, so
    // data that arrives after this object is gone is dropped.
    Handle<Norakit> self(this);
    m_attributionSdk->SetConversionListener([self](const std::string& text) {
        MainThreadDispatcher::Enqueue([self, text] {
            if (Norakit* sdk = self.Get()) {
                sdk->OnConversionData(text);
            }
        });
    });
    m_attributionSdk->SetFailureListener([](const std::string& error) {
        MainThreadDispatcher::Enqueue([error] { DebugLog("attribution failed: " + error); });
    });
    // Comes after both listeners are set, so that an early answer finds them in place.
    m_attributionSdk->Start();
}

void Norakit::OnConversionData(const std::string& text)
{
    DebugLog("callback " + text);
    const auto data = NorakitConversionListener::ParseConversionData(text);
    // Text that cannot be parsed leaves m_attribution as it was, so data received earlier can
    // still be handed over.
    if (!data) {
        DebugLog("conversion data is not a JSON object; ignored");
        return;
    }
    m_attribution = NorakitConversionListener::ToAttribution(*data);
    HandOver();
}

void Norakit::SetAttributionInfoListener(AttributionListener listener)
{
    m_attributionListener = std::move(listener);
    HandOver();
}

void Norakit::HandOver()
{
    // Called whenever either half arrives, and passes only when both are there. If the data comes
    // first, the call from OnConversionData stops here and the one from SetAttributionInfoListener
    // goes through.
    if (m_handedOver || !m_attributionListener || !m_attribution) {
        return;
    }
    // Set before the listener runs, so a listener that registers another one from inside its
    // callback does not cause a second handover. Later conversion data still replaces
    // m_attribution but is not passed on.
    m_handedOver = true;
    // A copy, so the listener and the event below see the same values even if m_attribution is
    // replaced during the callback.
    const AttributionInfo info = *m_attribution;
    m_attributionListener(info);
    Params params { { "attr_name", AttributionSdk::NAME }, { "attr_version", AttributionSdk::VERSION },
        { "attr_id", m_attributionSdk ? m_attributionSdk->GetDeviceId() : std::string() }, { "network", info.network } };
    if (info.network == "Organic") {
        params["createive"] = info.createive;
    } else {
        params["campaign"] = info.campaign;
        params["adgroup"] = info.adgroup;
    }
    Record(NorakitEvent::ATTR_ON, params);
}

void Norakit::Update()
{
    if (m_duplicate) {
        return;
    }
    if (!m_nextFrame.empty()) {
        std::vector<std::function<void()>> due;
        // The list is emptied before any of it runs, because work may call NextFrame, and adding
        // to the vector being looped over could invalidate the loop. If A queues B, B runs in the
        // next Update.
        due.swap(m_nextFrame);
        for (auto& work : due) {
            work();
        }
    }
    if (m_configRequest && m_configRequest->IsDone()) {
        // The text is copied out before the request is released. A failed request gives empty text
        // and so ends in the same log lines as an unreadable file.
        const std::string text = m_configRequest->IsSuccess() ? m_configRequest->GetText() : std::string();
        // Released so that this branch runs once and the config is not read again in the next
        // frame.
        m_configRequest.reset();
        ReadConfig(text);
    }
    if (!m_initialized) {
        return;
    }
    m_analytics.Step(Clock::UnscaledDeltaTime(), m_staticInfo, DeviceInfo::IsReachable());
    m_mediation.Step();
    m_heartbeat.Step(Clock::UnscaledTime());
}
