/*
 * Drives one in-game scene through its states and reloads the scene to begin again. Start finds
 * the pages, enters Prepare and, with auto start, runs the routine that waits for open pages and
 * sets the board going. Play ends through GameOver, or goes on through Revive and NextOrder, which
 * reset the grid in UserData and share OnRestart. The listeners and the game count are static, so
 * they outlast a reload.
 */
#include "core/LevelManager.h"

#include "ads/UIShowingIAd.h"
#include "ads/WzAdsHandler.h"
#include "cash/FlyingPPCard.h"
#include "cash/UIPPAdd.h"
#include "core/BoardHooks.h"
#include "core/GameEvents.h"
#include "core/GameBroadManager.h"
#include "core/UserData.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "ui/UIHandler.h"
#include "ui/UIHud.h"
#include "ui/UILose.h"
#include "ui/UISign.h"
#include "ui/UITapToStart.h"

void LevelManager::Awake() { s_instance = this; }

void LevelManager::OnDestroy()
{
    // If a newer instance has already registered itself, it must stay the current one.
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

void LevelManager::Start()
{
    UIHandler* handler = UIHandler::I();
    if (handler) {
        m_hudUI = handler->GetMenu<UIHud>();
        m_tapToStartUI = handler->GetMenu<UITapToStart>();
    }
    if (m_flyingPPHandler) {
        m_flyingPPHandler->Disable();
    }
    if (handler) {
        handler->HideAllMenus();
    }
    // Must follow HideAllMenus, or the tap-to-start page enabled here would be hidden again.
    PrepareGame();
    if (m_autoStart) {
        // Its first step disables the tap-to-start page again in this frame: a normal start needs no tap.
        StartGame();
    }
    if (WzAdsHandler* ads = WzAdsHandler::Instance()) {
        ads->ShowBanner();
        ads->RequestInterstitial();
        ads->RequestRewardedVideo();
    }
}

void LevelManager::PrepareGame()
{
    SetState(GameState::Prepare);
    if (m_tapToStartUI) {
        m_tapToStartUI->Enable(true);
    }
}

void LevelManager::SetState(GameState s)
{
    const GameState previous = m_gameState;
    // Stored before the listeners run, so one that asks GetState sees the new state. A listener
    // must not add or clear listeners, as that would invalidate the loop.
    m_gameState = s;
    for (const StateListener& listener : s_listeners) {
        listener(s, previous);
    }
}

void LevelManager::StartGame() { StartRoutine(DelayStartGame()); }

Routine LevelManager::DelayStartGame()
{
    if (m_tapToStartUI) {
        m_tapToStartUI->Enable(false);
    }
    UISign::CheckDailyReward();
    co_await WaitEndOfFrame {};
    // Playing is set only after these pages close, so InputManager does not steer the block behind
    // them.
    while (UISign::IsOpen() || UIPPAdd::IsEnabled() || UIShowingIAd::IsEnabled()) {
        co_await WaitFrame {};
    }
    co_await WaitSeconds { 0.5f };
    SetState(GameState::Playing);
    if (m_boardManager) {
        m_boardManager->StartGame();
    }
    if (m_hudUI) {
        m_hudUI->Enable(true);
    }
    UIPPAdd::ResetLastShowTime();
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
    // Counted after SetState, so state listeners still read the previous count.
    ++_gameCount;
    Log::Info("EndGame");
    GameEvents::GameOver();
    StartRoutine(OnGameOver());
}

Routine LevelManager::OnGameOver()
{
    co_await WaitSeconds { 0.5f };
    if (UIHandler* handler = UIHandler::I()) {
        handler->GotoMenu<UILose>(false, false);
    }
    // Done after the lose page is opened; until then the finished game's score is still stored.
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
    GameEvents::LevelClear();
    UserData::ResetGrid();
    StartRoutine(OnRestart());
}

Routine LevelManager::OnRestart()
{
    co_await WaitFrame {};
    if (m_boardManager) {
        m_boardManager->HideTiles();
    }
    // Gives HideTiles half a second to show before the scene is replaced.
    co_await WaitSeconds { 0.5f };
    Load();
}

void LevelManager::Load() { SceneManager::LoadScene(INGAME_SCENE); }

bool LevelManager::IsPointerOverUIObject() { return BoardHooks::IsPointerOverUI(); }
