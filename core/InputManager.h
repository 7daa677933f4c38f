#pragma once

class GameBroadManager;

enum class MoveDirection { Left = 0, Right = 1, Up = 2, Down = 3 };

// Turns the primary pointer into steering for the falling block: a press that is not over a
// control is tracked, the block follows the finger's column while it is held, and the release drops it.
// On a desktop the arrow keys set the Left and Right gestures and down or space the Down gesture;
// a key needs no held pointer, so it steers through the board's key path (KeyMove), and never while
// the board is paused or a modal page is open.
class InputManager {
public:
    void SetGameBoardManager(GameBroadManager* board) { m_gameBoardManager = board; }
    // The per-frame step; does nothing unless the game is being played.
    void OnUpdate();
    // Drops a press in progress (pause and modal pages call it every frame).
    void ResetMe();

    bool IsTouched() const { return m_touched; }
    bool Tap() const { return _Tap; }
    bool Left() const { return _Left; }
    bool Right() const { return _Right; }
    bool Up() const { return _Up; }
    bool Down() const { return _Down; }

private:
    void ClearGestures();

    GameBroadManager* m_gameBoardManager { nullptr };
    bool m_touched { false };
    bool _Tap { false };
    bool _Left { false };
    bool _Right { false };
    bool _Up { false };
    bool _Down { false };
};
