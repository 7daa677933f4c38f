#include "core/InputManager.h"

#include "core/GameBroadManager.h"
#include "core/LevelManager.h"
#include "platform/runtime/Input.h"

void InputManager::ClearGestures()
{
    _Tap = false;
    _Left = false;
    _Right = false;
    _Up = false;
    _Down = false;
}

void InputManager::ResetMe()
{
    m_touched = false;
    ClearGestures();
}

void InputManager::OnUpdate()
{
    LevelManager* flow = LevelManager::I();
    if (!m_gameBoardManager || !flow || !flow->IsState(GameState::Playing)) {
        return;
    }
    GameBroadManager& board = *m_gameBoardManager;

    ClearGestures();
    if (Input::GetMouseButtonDown(0) && !LevelManager::IsPointerOverUIObject()) {
        board.m_isMoving = true;
        m_touched = true;
        board.OnTileDrag(Input::MousePosition());
    }
    if (m_touched) {
        if (Input::GetMouseButton(0)) {
            board.OnTileDrag(Input::MousePosition());
        } else if (Input::GetMouseButtonUp(0)) {
            m_touched = false;
            _Tap = true;
        }
    }

    if (_Right) {
        _Right = false;
        board.Move(MoveDirection::Right);
    } else if (_Left) {
        _Left = false;
        board.Move(MoveDirection::Left);
    } else if (_Down || _Tap) {
        _Down = false;
        _Tap = false;
        board.Move(MoveDirection::Down);
    }

    // After the dispatch, so the release can still drop the block.
    if (Input::GetMouseButtonUp(0)) {
        board.m_isMoving = false;
    }
}
