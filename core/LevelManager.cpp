#include "core/LevelManager.h"

#include "cash/FlyingPPCard.h"
#include "cash/UIPPAdd.h"
#include "ads/UIShowingIAd.h"
#include "core/BoardHooks.h"
#include "core/GameBroadManager.h"
#include "core/UserData.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"

void LevelManager::Awake() { s_instance = this; }

void LevelManager::OnDestroy()
{
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

void LevelManager::Start()
{
    if (m_flyingPPHandler) {
        m_flyingPPHandler->Disable();
    }
    SetState(GameState::Prepare);
    if (m_autoStart) {
        StartGame();
    }
}

void LevelManager::SetState(GameState s)
{
    const GameState previous = m_gameState;
    m_gameState = s;
    for (const StateListener& listener : s_listeners) {
        listener(s, previous);
    }
}

void LevelManager::StartGame() { StartRoutine(DelayStartGame()); }

Routine LevelManager::DelayStartGame()
{
    co_await WaitEndOfFrame {};
    while (UIPPAdd::IsEnabled() || UIShowingIAd::IsEnabled()) {
        co_await WaitFrame {};
    }
    co_await WaitSeconds { 0.5f };
    SetState(GameState::Playing);
    if (m_boardManager) {
        m_boardManager->StartGame();
    }
    if (m_flyingPPHandler) {
        m_flyingPPHandler->Enable();
    }
}

void LevelManager::GameOver()
{
    if (m_flyingPPHandler) {
        m_flyingPPHandler->Disable();
    }
    BoardHooks::StopMusic();
    UserData::ClearCurrGrid();
    SetState(GameState::GameOver);
    ++_gameCount;
    Log::Info("EndGame");
    StartRoutine(OnGameOver());
}

Routine LevelManager::OnGameOver()
{
    co_await WaitSeconds { 0.5f };
    BoardHooks::ShowLosePage();
    UserData::ClearGrid();
    UserData::ResetTargetIndex();
    UserData::SetScore(0);
}

void LevelManager::EndGame(bool) { GameOver(); }

void LevelManager::RestartGame(float) { StartRoutine(OnRestart()); }

void LevelManager::Revive(float)
{
    UserData::ResetGrid();
    StartRoutine(OnRestart());
}

void LevelManager::NextOrder()
{
    UserData::ResetGrid();
    StartRoutine(OnRestart());
}

Routine LevelManager::OnRestart()
{
    co_await WaitFrame {};
    if (m_boardManager) {
        m_boardManager->HideTiles();
    }
    co_await WaitSeconds { 0.5f };
    Load();
}

void LevelManager::Load() { SceneManager::LoadScene(INGAME_SCENE); }

bool LevelManager::IsPointerOverUIObject() { return BoardHooks::IsPointerOverUI(); }
