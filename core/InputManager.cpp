/*
 * Translates pointer and key input into calls on the board, once a frame and only while
 * LevelManager reports Playing. Each step clears the gesture flags, samples the pointer, then the
 * keys, and sends at most one move. m_touched is what lasts between frames: it links a press to
 * its later drags and release.
 */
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
    // Without this, a press begun before a pause would still steer the block afterwards.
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
    // A press over a control does not set m_touched, so its later drag and release neither steer
    // nor drop the block.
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

    bool byKey = false;
    if (!board.IsHeld()) {
        // One key counts per frame, so pressing right and left together moves right.
        if (Input::GetKeyDown(Key::Right)) {
            _Right = byKey = true;
        } else if (Input::GetKeyDown(Key::Left)) {
            _Left = byKey = true;
        } else if (Input::GetKeyDown(Key::Down) || Input::GetKeyDown(Key::Space)) {
            _Down = byKey = true;
        }
    }

    if (byKey) {
        const MoveDirection md = _Right ? MoveDirection::Right : (_Left ? MoveDirection::Left : MoveDirection::Down);
        _Right = _Left = _Down = false;
        board.KeyMove(md);
    } else if (_Right) {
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
