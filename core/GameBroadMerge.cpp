// The merge side of the board: merge lists, the merge routine, gravity passes and chain candidates.
#include "core/GameBroadManager.h"

#include <algorithm>

#include "ads/UIShowingIAd.h"
#include "cash/FlyingPPCard.h"
#include "cash/QuillonPPCardHandler.h"
#include "cash/UIPPAdd.h"
#include "core/ChainOrder.h"
#include "core/ComboHandler.h"
#include "core/LevelManager.h"
#include "core/Math.h"
#include "core/TileAnim.h"
#include "core/TilePickup.h"
#include "core/GameEvents.h"
#include "core/UILevelClear.h"
#include "core/UIOrder.h"
#include "core/UITargetNumber.h"
#include "core/UserData.h"
#include "platform/device/Haptics.h"
#include "platform/runtime/Clock.h"

// An edge cell asks for neighbours off the grid, such as column -1, so the null test has to come
// first. The list order carries through to HandleMerge, where it decides which column starts its
// gravity pass first.
std::vector<Tile*> GameBroadManager::GetMergeList(const Tile& t) const
{
    std::vector<Tile*> list;
    for (Tile* n : { GetLeftTile(t), GetRightTile(t), GetBottomTile(t), GetTopTile(t) }) {
        if (n && !n->IsEmpty() && t.CanMerge(*n)) {
            list.push_back(n);
        }
    }
    return list;
}

// True means a merge was started, not finished: the board changes over later frames, and
// m_isMerging stays up meanwhile.
bool GameBroadManager::MergeLDRNew(int ir, int ic)
{
    Tile* origin = GetTile(ir, ic);
    if (!origin) {
        return false;
    }
    std::vector<Tile*> list = GetMergeList(*origin);
    if (list.empty()) {
        return false;
    }
    Merge(origin, std::move(list));
    return true;
}

void GameBroadManager::Merge(Tile* orgTile, std::vector<Tile*> mergeList)
{
    if (!orgTile || mergeList.empty()) {
        return;
    }
    // Raised here rather than inside the routine, so steering is refused from this call on, even
    // while OnMerge is still waiting out a hold. The early return above keeps an empty merge from
    // freezing the board.
    m_isMerging = true;
    // The routine lives across many frames, so it gets handles it can test again instead of raw
    // pointers.
    std::vector<Handle<Tile>> handles(mergeList.begin(), mergeList.end());
    StartRoutine(OnMerge(orgTile, std::move(handles)));
}

int GameBroadManager::CurrentTarget() const
{
    // A display that was never set would make every number a winner; the stored target stands in.
    const int shown = m_targetNumberHandler ? m_targetNumberHandler->GetTargetNumber() : 0;
    return shown > 0 ? shown : UserData::GetTargetNumber();
}

// Runs one merge from start to end: slide the folded cells, apply the numbers through HandleMerge,
// wait for the gravity passes, then either clear the level or lower m_isMerging so play goes on.
Routine GameBroadManager::OnMerge(Handle<Tile> orgTile, std::vector<Handle<Tile>> mergeList)
{
    while (IsHeld()) {
        co_await WaitFrame {};
    }

    // The folded cells' visuals slide into the result cell.
    if (orgTile) {
        const Vector3 p = orgTile->GetTransform().GetPosition();
        float t = 0;
        while (t < MERGE_TIME) {
            t += Clock::DeltaTime();
            const float s = Math::SmoothStep(t / MERGE_TIME);
            for (const Handle<Tile>& cell : mergeList) {
                if (cell && cell->GetAnim()) {
                    // Only the visual moves and the cell stays put, so each frame interpolates
                    // from the same fixed start. HandleMerge puts the visual back afterwards.
                    const Vector3 from = cell->GetTransform().GetPosition();
                    cell->GetAnim()->GetTransform().SetPosition(from + (p - from) * s);
                }
            }
            co_await WaitFrame {};
        }
    }
    while (m_isPause) {
        co_await WaitFrame {};
    }

    const double appliedAt = Clock::GameTime();
    // Cleared just before HandleMerge starts its SortHeight runs, so the wait below counts those
    // passes and no earlier ones.
    m_sortingCount = 0;
    const int magicBefore = m_magicTileCount;
    if (orgTile) {
        std::vector<Tile*> cells;
        for (const Handle<Tile>& cell : mergeList) {
            if (cell) {
                cells.push_back(cell.Get());
            }
        }
        HandleMerge(*orgTile, cells);
    }

    while (m_sortingCount > 0) {
        co_await WaitFrame {};
    }
    m_sortingCount = 0;
    co_await WaitEndOfFrame {};

    // HandleMerge lowers the count for each magic cell it folds, so a difference here means this
    // merge used up at least one.
    if (m_magicTileCount != magicBefore && QuillonPPCardHandler::IsPPEnabled()) {
        UIPPAdd::ShowPPUI(QuillonPPCardHandler::PPBlock);
        co_await WaitEndOfFrame {};
        while (UIPPAdd::IsEnabled() || UIShowingIAd::IsEnabled()) {
            co_await WaitFrame {};
        }
        co_await WaitEndOfFrame {};
    }

    CheckMaxTile();
    // Sets a minimum pace for chains. With maxFallingTime at 0.6 the merge takes at least 0.3 s
    // from the moment it is applied; gravity time counts towards that, so 0.1 s already spent
    // leaves 0.2 s to wait.
    const double minimum = maxFallingTime * 0.5;
    const double elapsed = Clock::GameTime() - appliedAt;
    if (elapsed < minimum) {
        co_await WaitSeconds { static_cast<float>(minimum - elapsed) };
    }

    Tile* winner = m_maxTileReach.Get();
    if (winner && winner->GetNumber() >= CurrentTarget()) {
        // A clear never starts under the pause page: its reload would throw the clear away.
        while (IsHeld()) {
            co_await WaitFrame {};
        }
        // Fetched again because the hold may have lasted many frames, and the pointer taken before
        // it may be stale.
        winner = m_maxTileReach.Get();
        if (!winner) {
            co_return;
        }
        m_isClearingLevel = true;
        if (LevelManager* flow = LevelManager::I(); flow && flow->m_flyingPPHandler) {
            flow->m_flyingPPHandler->Disable();
        }
        m_blockInitCount = 0;
        const int winCol = winner->col;
        if (m_levelClearUI) {
            m_levelClearUI->ShowWinTile(winner);
        } else {
            winner->SetNumber(0);
        }
        m_combo = 0;
        StartRoutine(SortHeight(winCol));
        while (m_sortingCount > 0) {
            co_await WaitFrame {};
        }
        // Saved after the winner's column has finished its gravity pass, so neither call sees a
        // half-moved column.
        UserData::UpdateGird(m_tiles, true);
        UserData::UpdateInitGird(m_tiles, true);
        while (IsOverlayShowing() || m_sortingCount > 0) {
            co_await WaitFrame {};
        }
        // The board stays frozen (m_isMerging held) until the scene reloads for the next level.
        if (LevelManager* flow = LevelManager::I()) {
            flow->NextOrder();
        }
        co_return;
    }

    while (IsOverlayShowing() || m_sortingCount > 0) {
        co_await WaitFrame {};
    }
    while (IsHeld()) {
        co_await WaitFrame {};
    }
    // Lowered last, after overlays, gravity and holds are over, because this lets steering work
    // again.
    m_isMerging = false;
}

// Applies the merge within one frame: the result goes into orgTile, the folded cells are emptied,
// and each column that lost a cell gets a gravity pass.
void GameBroadManager::HandleMerge(Tile& orgTile, const std::vector<Tile*>& mergeList)
{
    ++m_combo;
    const int n = Tile::NextPowerOfTwo(orgTile.GetNumber(), static_cast<int>(mergeList.size()));
    numberData = n;
    orgTile.SetNumber(n);
    m_bigNumberMerge = std::max(m_bigNumberMerge, n);
    if (orgTile.GetAnim()) {
        orgTile.GetAnim()->MergeEffect();
    }
    UserData::AddScore(orgTile.GetLogIndex());
    MergeEffect(orgTile.GetTransform().GetPosition());
    Haptics::Heavy();
    GameEvents::Merge(n);
    m_lastMergeCol = orgTile.col;

    for (Tile* cell : mergeList) {
        // The magic count is settled while the cell still holds its block.
        if (cell->IsMagicTile()) {
            --m_magicTileCount;
        }
        cell->SetNumber(0);
        // Undoes the slide from OnMerge; otherwise the visual would stay over the result cell when
        // this cell is filled again.
        if (TileAnim* anim = cell->GetAnim()) {
            anim->GetTransform().localPosition = {};
        }
    }
    // The cells below and above share the origin's column. An origin in column 2 with all four
    // neighbours folded lists columns 1, 3, 2, 2 and starts three passes, so no two of them shift
    // the same column.
    std::vector<int> started;
    for (Tile* cell : mergeList) {
        if (std::find(started.begin(), started.end(), cell->col) == started.end()) {
            started.push_back(cell->col);
            StartRoutine(SortHeight(cell->col));
        }
    }
}

// Keeps columns in the order they were first marked; marking one again does not move it back in
// the queue.
void GameBroadManager::MarkDirty(int col)
{
    if (std::find(m_dirtyColList.begin(), m_dirtyColList.end(), col) == m_dirtyColList.end()) {
        m_dirtyColList.push_back(col);
    }
}

// A pickup counts as something to move even in an empty cell, so pickups fall with the numbers.
Tile* GameBroadManager::GetClosestNumberUp(int row, int col) const
{
    for (int r = row - 1; r >= 0; --r) {
        if (Tile* t = GetTile(r, col); t && (!t->IsEmpty() || t->HasPickup())) {
            return t;
        }
    }
    return nullptr;
}

Routine GameBroadManager::SortHeight(int col)
{
    if (col < 0 || col >= MAX_COL) {
        co_return;
    }
    // Both the mark and the count come before the first wait, so whoever polls m_sortingCount sees
    // the pass while it is still pending.
    MarkDirty(col);
    ++m_sortingCount;
    co_await WaitSeconds { maxFallingTime * SORT_TIME_FACTOR };
    while (IsHeld()) {
        co_await WaitFrame {};
    }

    // Finds the lowest gap. Row 0 is not searched, as nothing lies above it to fall in.
    int row = MAX_ROW - 1;
    while (row >= 1 && !GetTile(row, col)->IsEmpty()) {
        --row;
    }
    if (row >= 1) {
        GetTile(row, col)->UpdateTicks();
        // Works upwards so that each emptied source becomes the next gap. With 8 in row 6, a gap
        // in row 5, 4 in row 4 and 2 in row 3, the 4 drops to row 5 and then the 2 to row 4. There
        // is no wait inside, so the column changes in one frame.
        for (; row >= 1; --row) {
            Tile* cell = GetTile(row, col);
            if (!cell->IsEmpty()) {
                continue;
            }
            Tile* source = GetClosestNumberUp(row, col);
            if (!source) {
                continue;
            }
            cell->SetNumber(source->GetNumber());
            if (source->HasPickup()) {
                cell->SetPickup(source->TakePickup());
            }
            source->SetNumber(0);
            if (cell->GetAnim()) {
                cell->GetAnim()->DropEffect(0.05f);
            }
            DropEffect(cell->GetTransform().GetPosition());
        }
    }
    // Whatever was left in the top row has moved down; an old empty marker there is cleared too.
    if (Tile* top = GetTile(0, col); top && top->IsEmpty()) {
        top->SetNumber(0);
    }

    co_await WaitEndOfFrame {};
    --m_sortingCount;
}

// Tries the column's filled cells in ascending tick order and returns the first with an equal
// neighbour to merge, or null when the column has no chain left.
Tile* GameBroadManager::GetAvailabeTileByCol(int col) const
{
    std::vector<Tile*> cells;
    for (int row = 0; row < MAX_ROW; ++row) {
        if (Tile* t = GetTile(row, col); t && !t->IsEmpty()) {
            cells.push_back(t);
        }
    }
    ChainOrder::Sort(cells, [](const Tile* a, const Tile* b) { return Tile::CompareByTicks(*a, *b) < 0; });
    for (Tile* t : cells) {
        if (ShouldMerge(*t)) {
            return t;
        }
    }
    return nullptr;
}

int GameBroadManager::GetRealCombo() const
{
    // The first merges do not count as a combo: m_combo 3 gives 2 with PP enabled and 1 without,
    // while 1 gives 0 either way.
    const int real = m_combo - (QuillonPPCardHandler::IsPPEnabled() ? 1 : 2);
    return std::max(0, real);
}

bool GameBroadManager::ShowCombo()
{
    const bool shown = m_comboHandler && m_comboHandler->ShowCombo(GetRealCombo());
    // The event follows the display, so a combo that was not shown, or a board without a handler,
    // raises none.
    if (shown) {
        GameEvents::Combo(GetRealCombo());
    }
    return shown;
}
