/*
 * Start picks the scene and loads it in the background with activation held back; Update releases
 * it once.
 */
#include "framework/startup/LoadingGame.h"

#include "core/HomeManager.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "framework/startup/WzFirstLoader.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/SceneManager.h"

bool LoadingGame::CheckLoadGame()
{
    if (IsGameLoaded) {
        return false;
    }
    SceneManager::LoadScene(WzFirstLoader::LOADING_SCENE);
    return true;
}

void LoadingGame::Start()
{
    UserData::OpenGame();
    // OpenGame must come first, since it counts this launch: a count of 1 means the first one.
    const char* target = UserData::GetGameRun() == 1 ? LevelManager::INGAME_SCENE : HomeManager::HOME_SCENE;
    m_async = SceneManager::LoadSceneAsync(target, LoadSceneMode::Single);
    m_async->allowSceneActivation = false;
    m_fTimer = 0;
}

void LoadingGame::Update()
{
    m_fTimer += Clock::DeltaTime();
    // Both conditions must hold: a load that is ready after 0.3 seconds still waits until the
    // timer passes 1.
    if (m_async && !m_async->allowSceneActivation && m_async->progress >= ACTIVATION_PROGRESS && m_fTimer > MIN_SECONDS) {
        m_async->allowSceneActivation = true;
        IsGameLoaded = true;
    }
}
