#pragma once
#include <functional>
#include <vector>

#include "core/GameState.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class FlyingPPCard;
class GameBroadManager;
class UIHud;
class UITapToStart;

// The flow controller of the in-game scene: the game state the board, its input and the camera
// poll every frame, and the ends of play the board reports (game over, level cleared).
class LevelManager : public Component {
public:
    static constexpr const char* INGAME_SCENE = "IngameScene";

    static LevelManager* I() { return s_instance.Get(); }

    GameState GetState() const { return m_gameState; }
    bool IsState(GameState s) const { return m_gameState == s; }
    // Raises GameStateChanged(new, previous) on every call, also when the state does not change.
    void SetState(GameState s);

    // Prepare, with the tap-to-start page enabled.
    void PrepareGame();
    // Starts play: waits for the pre-game pages, then half a second, then Playing and the board starts.
    void StartGame();
    void GameOver();
    void EndGame(bool isWin);
    void RestartGame(float delay);
    void Revive(float delay);
    void NextOrder();
    static void Load();
    // Whether a UI raycaster reports a hit at the pointer: presses there are not for the board.
    static bool IsPointerOverUIObject();

    static int GameCount() { return _gameCount; }

    using StateListener = std::function<void(GameState now, GameState previous)>;
    static void AddGameStateChanged(StateListener listener) { s_listeners.push_back(std::move(listener)); }
    static void ClearGameStateChanged() { s_listeners.clear(); }

    Handle<UITapToStart> m_tapToStartUI;
    Handle<UIHud> m_hudUI;
    Handle<GameBroadManager> m_boardManager;
    Handle<FlyingPPCard> m_flyingPPHandler;
    // False keeps the scene in Prepare until StartGame() is called (tests, the tap-to-start page).
    bool m_autoStart { true };

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine DelayStartGame();
    Routine OnGameOver();
    Routine OnRestart();

    GameState m_gameState { GameState::Prepare };
    static inline Handle<LevelManager> s_instance;
    static inline int _gameCount { 0 };
    static inline std::vector<StateListener> s_listeners;
};
