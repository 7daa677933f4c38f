/*
 * Brings up the process-wide services when a scene loads. Awake runs the initialisers in order and
 * registers this loader as the shared instance, Start asks for the ads handler again and begins
 * the cross-promotion download, and OnDestroy withdraws the registration.
 */
#include "framework/startup/WzGameLoader.h"

#include "ads/WzAdsHandler.h"
#include "ads/WzAnalytics.h"
#include "ads/WzGARemoteCfgs.h"
#include "core/UserData.h"
#include "crosspromo/WzCrossPromotionHandler.h"
#include "data/theLocalizer.h"
#include "framework/startup/StartupLog.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/Application.h"
#include "platform/runtime/ObjectTemplate.h"
#include "services/WzMusicSave.h"
#include "ui/UIHandler.h"

std::shared_ptr<Sprite> WzGameLoader::GameIcon()
{
    WzGameLoader* loader = I();
    return loader ? loader->m_gameIcon : nullptr;
}

void WzGameLoader::Awake()
{
    UserData::Init();
    Application::SetTargetFrameRate(TARGET_FRAME_RATE);
    StartupLog::SwitchOff();
    s_instance = this;
    WzMusicSave::Init();
    theLocalizer::Initialize();
    // The flag is static, so it outlives scene changes: a later loader skips both initialisers and
    // only refreshes the configuration below.
    if (!GA_hasInitializeBeenCalled) {
        WzAnalytics::Initialize();
        GA_hasInitializeBeenCalled = true;
        WzGARemoteCfgs::Init();
    }
    WzGARemoteCfgs::UpdateConfigs();
    WzCrossPromotionHandler::Instance();
    WzAdsHandler::Instance();
    if (!UIHandler::I() && m_uiRootTemplate && m_uiRootTemplate->IsValid()) {
        m_uiRootTemplate->Instantiate();
    }
}

void WzGameLoader::Start()
{
    WzAdsHandler::Instance();
    // The scene is up: the catalogue download starts once per launch and never holds a frame.
    if (WzCrossPromotionHandler* promotion = WzCrossPromotionHandler::Instance()) {
        promotion->StartDownloadOncePerLaunch();
    }
}

void WzGameLoader::OnDestroy()
{
    // A newer loader may already have registered itself in its own Awake, so only the current
    // holder clears the handle.
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}
