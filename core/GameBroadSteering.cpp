// The steering side of the board: where the finger is, which column that is, and moving the block.
#include "core/GameBroadManager.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"

bool GameBroadManager::CanSteer() const { return m_isMoving && CanSteerByKey(); }

bool GameBroadManager::CanSteerByKey() const { return !m_isFirstInit && m_canControl && !m_fastDown && !m_isMerging; }

void GameBroadManager::OnTileDrag(Vector2 screenPos)
{
    if (!CanSteer()) {
        return;
    }
    // Column positions are compared in world units, so the finger has to be converted first.
    const Vector3 world = Camera::Main().ScreenToWorldPoint({ screenPos.x, screenPos.y, 0 });
    MoveToCol(GetClosestCol(world.x));
}

// Measures against the cells of the top row, which stand for their whole columns. Any x gives a
// column, even one far outside the board, so a drag past the edge steers to the outermost column.
int GameBroadManager::GetClosestCol(float wxp) const
{
    int best = 0;
    float bestDistance = 0;
    bool found = false;
    for (int col = 0; col < MAX_COL; ++col) {
        const Tile* t = GetTile(0, col);
        if (!t) {
            continue;
        }
        const float distance = std::fabs(t->GetTransform().GetPosition().x - wxp);
        // A later column wins only when strictly closer, so a tie goes to the left.
        if (!found || distance < bestDistance) {
            best = t->col;
            bestDistance = distance;
            found = true;
        }
    }
    return best;
}

// The block cannot jump over others: going from column 1 to 4 needs columns 2, 3 and 4 empty in
// the current row.
bool GameBroadManager::IsCurrTileCanMoveToCol(int toCol) const
{
    if (m_currRow < 0 || m_currRow >= MAX_ROW || m_currCol < 0 || m_currCol >= MAX_COL) {
        return false;
    }
    if (toCol < 0 || toCol >= MAX_COL || toCol == m_currCol) {
        return false;
    }
    const int from = std::min(toCol, m_currCol);
    const int to = std::max(toCol, m_currCol);
    for (int col = from; col <= to; ++col) {
        // The block's own cell is filled by the block itself and would otherwise always refuse the
        // move.
        if (col == m_currCol) {
            continue;
        }
        if (!GetTile(m_currRow, col)->IsEmpty()) {
            return false;
        }
    }
    return true;
}

void GameBroadManager::MoveToCol(int col)
{
    if (col < 0 || col >= MAX_COL || !IsCurrTileCanMoveToCol(col) || !CanSteer()) {
        return;
    }
    Tile* target = GetTile(m_currRow, col);
    if (!target->IsEmpty()) {
        return;
    }
    Tile* curr = GetCurrTile();
    // Moving the block means rewriting two cells, so its number is read before the old cell is
    // zeroed. m_currCol changes along with them, since GetCurrTile finds the block through it.
    const int number = curr->GetNumber();
    curr->SetNumber(0);
    m_currCol = col;
    target->SetNumber(number);
}

void GameBroadManager::Move(MoveDirection md)
{
    if (CanSteer()) {
        ApplyMove(md);
    }
}

void GameBroadManager::KeyMove(MoveDirection md)
{
    if (CanSteerByKey()) {
        ApplyMove(md);
    }
}

void GameBroadManager::ApplyMove(MoveDirection md)
{
    switch (md) {
    case MoveDirection::Down:
        // Also locks steering, because CanSteerByKey refuses while this flag is set.
        m_fastDown = true;
        break;
    case MoveDirection::Left:
    case MoveDirection::Right: {
        // One column per call. From column 0 a left move gives -1, which the null test below has
        // to catch.
        const int col = m_currCol + (md == MoveDirection::Left ? -1 : 1);
        Tile* next = GetTile(m_currRow, col);
        if (next && next->IsEmpty()) {
            Tile* curr = GetCurrTile();
            const int number = curr->GetNumber();
            curr->SetNumber(0);
            m_currCol = col;
            next->SetNumber(number);
        }
        break;
    }
    case MoveDirection::Up:
        break;
    }
}
