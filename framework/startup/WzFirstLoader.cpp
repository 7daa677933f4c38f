/*
 * Runs the initialisers in Awake, then lets two frames end before loading the loading scene
 * additively, activating it once its progress exceeds ACTIVATION_PROGRESS.
 */
#include "framework/startup/WzFirstLoader.h"

#include "ads/WzNorakitHelper.h"
#include "core/UserData.h"
#include "framework/startup/StartupLog.h"
#include "platform/runtime/SceneManager.h"
#include "services/WzMusicSave.h"

void WzFirstLoader::Awake()
{
    UserData::Init();
    WzMusicSave::Init();
    WzNorakitHelper::Initialize();
    // Comes last so that messages from the initialisers above can still be logged.
    StartupLog::SwitchOff();
}

void WzFirstLoader::Start() { StartRoutine(Load()); }

Routine WzFirstLoader::Load()
{
    co_await WaitEndOfFrame {};
    co_await WaitEndOfFrame {};
    m_async = SceneManager::LoadSceneAsync(LOADING_SCENE, LoadSceneMode::Additive);
    m_async->allowSceneActivation = false;
    while (m_async->progress <= ACTIVATION_PROGRESS) {
        co_await WaitFrame {};
    }
    m_async->allowSceneActivation = true;
    m_async.reset();
}
