/*
 * Builds the board, spawns a block, lowers it row by row and lets it merge. StartGame leads
 * through StartGameRoutine to NewGame and Init; Init spawns a block and starts OnGameBoardLoop.
 * Each loop run handles one step, then starts another run or goes through HandleBeforeInit back to
 * Init. m_isMerging is the shared gate that holds the loop during merges and spawn animations.
 * m_canControl is raised for a fresh block and lowered once merging or settling takes over.
 */
#include "core/GameBroadManager.h"

#include <algorithm>

#include "ads/UIShowingIAd.h"
#include "cash/FlyingPPCard.h"
#include "cash/QuillonPPCardHandler.h"
#include "cash/UIGiveCoinHandler.h"
#include "cash/UIPPAdd.h"
#include "core/BoardHooks.h"
#include "core/ChainOrder.h"
#include "core/ComboHandler.h"
#include "core/CombineEffect.h"
#include "core/LevelManager.h"
#include "core/TileAnim.h"
#include "core/TilePickup.h"
#include "core/GameEvents.h"
#include "core/UILevelClear.h"
#include "core/UIOrder.h"
#include "core/UITargetNumber.h"
#include "core/UserData.h"
#include "platform/device/Haptics.h"
#include "platform/render/Camera.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"

namespace {

// Counts the falling loop's live runs; a run that ends or is cancelled gives its count back.
struct LoopRunGuard {
    explicit LoopRunGuard(int& count) : m_count(count) { ++m_count; }
    ~LoopRunGuard() { --m_count; }
    // A copy would give back a count it never took, so copying is ruled out.
    LoopRunGuard(const LoopRunGuard&) = delete;
    LoopRunGuard& operator=(const LoopRunGuard&) = delete;
    int& m_count;
};

void PlayMergeAnim(Tile* t)
{
    if (t && t->GetAnim()) {
        t->GetAnim()->MergeEffect();
    }
}

void PlayDropAnim(Tile* t, float delay)
{
    if (t && t->GetAnim()) {
        t->GetAnim()->DropEffect(delay);
    }
}

} // namespace

void GameBroadManager::Awake()
{
    m_inputManager.SetGameBoardManager(this);
    // The board of this scene is the saved one; so is its score.
    UserData::RestoreGridScore();
    if (m_orderUI) {
        m_orderUI->GetGameObject().SetActive(false);
    }
    if (m_levelClearUI) {
        m_levelClearUI->GetGameObject().SetActive(false);
    }
    if (m_targetNumberHandler) {
        m_targetNumberHandler->GetGameObject().SetActive(false);
    }
}

void GameBroadManager::OnEnable() { curFallingTime = maxFallingTime; }

bool GameBroadManager::IsPlaying() const
{
    const LevelManager* flow = LevelManager::I();
    return flow && flow->IsState(GameState::Playing);
}

bool GameBroadManager::IsPreparing() const
{
    // With no LevelManager the game counts as preparing, so a loop run waits instead of ending.
    const LevelManager* flow = LevelManager::I();
    return !flow || flow->IsState(GameState::Prepare);
}

bool GameBroadManager::IsOverlayShowing() const
{
    return (m_orderUI && m_orderUI->IsShowing()) || (m_levelClearUI && m_levelClearUI->IsShowing());
}

bool GameBroadManager::HaveUIOverlay() const { return BoardHooks::HaveModalNode(); }

void GameBroadManager::Update()
{
    m_inputManager.OnUpdate();
    // Comes after OnUpdate, so that input gathered in this very frame is reset too while the board
    // is held.
    if (IsHeld()) {
        m_inputManager.ResetMe();
    }
    UpdateIndicator();
}

void GameBroadManager::UpdateIndicator()
{
    GameObject* line = m_indicatorLine.Get();
    if (!line) {
        return;
    }
    Tile* curr = GetCurrTile();
    const bool show = !m_isFirstInit && m_canControl && IsPlaying() && !m_isMerging && curr;
    if (show != line->IsActiveSelf()) {
        line->SetActive(show);
    }
    if (show) {
        Transform& t = line->GetTransform();
        Vector3 p = t.GetPosition();
        // Only x follows the block; the line keeps its own height and depth.
        p.x = curr->GetTransform().GetPosition().x;
        t.SetPosition(p);
    }
}

// ---------------------------------------------------------------- cells

Tile* GameBroadManager::GetTile(int row, int col) const
{
    // Answers null for places off the board and for the whole board until it is built, so callers
    // can probe neighbours without range checks of their own.
    if (!m_built || row < 0 || row >= MAX_ROW || col < 0 || col >= MAX_COL) {
        return nullptr;
    }
    return m_2Tiles[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

Tile* GameBroadManager::GetEmptyTileByCol(int col) const
{
    if (col < 0 || col >= MAX_COL) {
        return nullptr;
    }
    // Searches from the bottom row up, so the lowest free cell wins: with only row MAX_ROW - 1
    // taken, the answer is row MAX_ROW - 2.
    for (int row = MAX_ROW - 1; row >= 0; --row) {
        if (Tile* t = GetTile(row, col); t && t->IsEmpty()) {
            return t;
        }
    }
    return nullptr;
}

int GameBroadManager::GetNextNumber() const { return tileRandom ? tileRandom->GetNumber() : 0; }

void GameBroadManager::CheckMaxTile()
{
    for (Tile* t : m_tiles) {
        if (!t) {
            continue;
        }
        // The cell from earlier calls stays unless another holds a strictly larger number, so a
        // tie changes nothing.
        if (!m_maxTileReach || m_maxTileReach->GetNumber() < t->GetNumber()) {
            m_maxTileReach = t;
        }
    }
}

// ---------------------------------------------------------------- game start and board build

void GameBroadManager::StartGame()
{
    if (m_orderUI) {
        m_orderUI->ShowOrderNumber(UserData::GetTargetNumber(), m_targetNumberHandler.Get());
    }
    StartRoutine(StartGameRoutine());
}

Routine GameBroadManager::StartGameRoutine()
{
    // The order page was opened just before; this gives it the rest of the frame before the loop
    // asks whether it is showing.
    co_await WaitEndOfFrame {};
    while (m_orderUI && m_orderUI->IsShowing()) {
        co_await WaitFrame {};
    }
    m_canControl = false;
    NewGame();
    co_await WaitSeconds { maxFallingTime };
    Init();
}

void GameBroadManager::NewGame()
{
    curFallingTime = maxFallingTime;
    m_currRow = SPAWN_ROW;
    m_currCol = SPAWN_COL;
    // Cells are made once and reused by later games. m_built goes up only after the last cell
    // exists, so an early return leaves GetTile answering null.
    if (!m_built) {
        if (!tileRandom || !m_tileHolder) {
            Log::Error("GameBroadManager: no cell template or holder; the board cannot be built");
            return;
        }
        for (int i = 0; i < MAX_ROW * MAX_COL; ++i) {
            GameObject* clone = GameObject::Instantiate(tileRandom->GetGameObject(), &m_tileHolder->GetTransform());
            Tile* cell = clone ? clone->GetComponent<Tile>() : nullptr;
            if (!cell) {
                Log::Error("GameBroadManager: the cell template has no Tile");
                return;
            }
            clone->SetName("Tile-" + std::to_string(i + 1));
            clone->SetActive(true);
            cell->SetStyles(m_tileStyles.Get());
            cell->SetNumber(0);
            m_tiles[static_cast<size_t>(i)] = cell;
        }
        m_built = true;
    }
    for (int row = 0; row < MAX_ROW; ++row) {
        for (int col = 0; col < MAX_COL; ++col) {
            // Cells are numbered row by row, and the saved numbers use the same index: if MAX_COL
            // were 5, row 2 and column 3 would give 13.
            const int index = row * MAX_COL + col;
            Tile* cell = m_tiles[static_cast<size_t>(index)];
            cell->row = row;
            cell->col = col;
            cell->index = index;
            m_2Tiles[static_cast<size_t>(row)][static_cast<size_t>(col)] = cell;
            cell->SetNumber(UserData::GetNumber(index));
            if (cell->GetNumber() != 0 && cell->GetAnim()) {
                cell->GetAnim()->StartEffect();
            }
        }
    }
    CheckMaxTile();
    // The first block of every board is a 2.
    tileRandom->SetNumber(2);
    if (m_nextTile) {
        m_nextTile->SetNumber(2);
    }
}

void GameBroadManager::Init()
{
    // Nothing spawns and no loop starts unless the level is in play and NewGame has built the
    // board.
    if (!IsPlaying() || !m_built) {
        return;
    }
    m_dirtyColList.clear();
    // Handed over before the spawn cell gets its number, so the new falling block is not part of
    // it.
    UserData::UpdateGird(m_tiles, true);
    m_currRow = SPAWN_ROW;
    m_currCol = SPAWN_COL;
    m_isFirstInit = false;
    m_combo = 0;
    m_bigNumberMerge = 0;

    // An occupied spawn cell gets a try at merging instead of a new block. The loop started below
    // then decides whether that block moves, merges or ends the game.
    if (GetTile(SPAWN_ROW, SPAWN_COL)->IsEmpty()) {
        curFallingTime = maxFallingTime;
        // Takes the number already announced as next; the draw further down replaces it.
        numberData = GetNextNumber();
        m_canControl = true;
        m_fastDown = false;
        // m_randomCol counts for this spawn alone, since it goes back to SPAWN_COL below.
        m_currCol = m_randomCol;
        Tile* spawn = GetCurrTile();
        spawn->SetNumber(numberData);
        PlayMergeAnim(spawn);

        const int r = Random::Range(0, 4);
        // r runs from 0 to 3, so the next block is 2, 4, 8 or 16; r = 2 gives 1 << 3 = 8.
        const int next = 1 << (r + 1);
        tileRandom->SetNumber(next);
        if (m_nextTile) {
            m_nextTile->SetNumber(next);
            PlayDropAnim(m_nextTile.Get(), 0);
        }
        m_randomCol = SPAWN_COL;
        ++m_blockInitCount;
        GameEvents::Spawn();
    } else {
        MergeLDRNew(SPAWN_ROW, SPAWN_COL);
    }
    StartLoop();
}

void GameBroadManager::HideTiles()
{
    for (Tile* t : m_tiles) {
        if (t && !t->IsEmpty() && t->GetAnim()) {
            t->GetAnim()->HideEffect();
        }
    }
}

void GameBroadManager::SetTargetNumber()
{
    if (m_targetNumberHandler) {
        m_targetNumberHandler->SetNumberNumber(UserData::GetTargetNumber());
    }
}

// ---------------------------------------------------------------- the falling loop

void GameBroadManager::StartLoop() { StartRoutine(OnGameBoardLoop()); }

// Takes the block down by at most one row per run. It waits until the board is free, counts down
// the falling time and tries to merge. After that it moves the block, picks another cell to
// settle, ends the game or asks for a new block.
Routine GameBroadManager::OnGameBoardLoop()
{
    LoopRunGuard guard(m_liveLoopRuns);

    while (IsPreparing() || m_isMerging || IsOverlayShowing()) {
        co_await WaitFrame {};
    }
    while (IsHeld()) {
        co_await WaitFrame {};
    }
    // Play may have ended during the waits. Returning without StartLoop is what stops the chain of
    // runs.
    if (!IsPlaying()) {
        co_return;
    }

    // Counted in double and ended within a hair of zero: a float sum of 120 or 240 Hz frame times
    // stays a rounding error short of 0.6 s, which would add a whole frame to every step.
    double t = curFallingTime;
    while (t > STEP_TIME_TOLERANCE) {
        if (!IsHeld()) {
            // The flag is read each frame, so a fast drop takes effect in the middle of a step.
            // While the board is held the countdown stands still.
            t -= static_cast<double>(Clock::DeltaTime()) * (m_fastDown ? FAST_DOWN_FACTOR : 1.0);
        }
        co_await WaitFrame {};
    }

    while (IsHeld()) {
        co_await WaitFrame {};
    }
    // The cell is looked up after the countdown because the block's column may have changed
    // meanwhile. A block already resting on something tries to merge before any move.
    if (Tile* curr = GetCurrTile()) {
        Tile* below = GetBottomTile(*curr);
        if (!below || !below->IsEmpty()) {
            if (MergeLDRNew(m_currRow, m_currCol)) {
                m_canControl = false;
            }
        }
    }
    if (BoardHooks::SoundIsOn() && !m_fastDown) {
        Haptics::Light();
    }
    // A merge started above must finish before the cells are read again below.
    while (m_isMerging) {
        co_await WaitFrame {};
    }

    bool nextRun = false;
    bool fromOccupied = false;
    // On the bottom row merging is all that is left to try. This test also guarantees that
    // m_currRow + 1 is on the board in the other branch, where the cell below is used without a
    // null check.
    if (m_currRow >= MAX_ROW - 1) {
        if (MergeLDRNew(m_currRow, m_currCol)) {
            m_canControl = false;
            nextRun = true;
        }
    } else {
        Tile* curr = GetCurrTile();
        Tile* below = GetTile(m_currRow + 1, m_currCol);
        // Rewrites the old empty marker to 0, so that the cell is treated like other free ones
        // from here on.
        if (below->GetNumber() == TileNumber::EMPTY_LEGACY) {
            below->SetNumber(0);
        }
        if (below->IsEmpty()) {
            // Cells stay put and only the number moves. m_currRow has to follow before StartLoop,
            // because the next run finds the block through it.
            below->SetNumber(curr->GetNumber());
            curr->SetNumber(0);
            ++m_currRow;
            if (below->HasPickup()) {
                CollectPickup(*below);
            }
            StartLoop();
            Tile* under = GetBottomTile(*below);
            // With free space below, the block is still in the air and no landing effects are due;
            // the run just started carries on.
            if (under && under->IsEmpty()) {
                co_return;
            }
            // Landed: the rest of this block's resolution runs at drop speed.
            m_fastDown = true;
            PlayDropAnim(below, 0);
            below->UpdateTicks();
            DropEffect(below->GetTransform().GetPosition());
            Haptics::Medium();
            GameEvents::Drop();
            co_return;
        }
        if (MergeLDRNew(m_currRow, m_currCol)) {
            m_canControl = false;
            nextRun = true;
        } else {
            // The block can neither fall nor merge; the game-over test below needs to know.
            fromOccupied = true;
        }
    }

    if (!nextRun) {
        Tile* candidate = nullptr;
        // Takes queued columns in order and drops those that yield no cell. The first cell found
        // becomes the current block and goes through the same loop as a spawned one.
        while (!candidate && !m_dirtyColList.empty()) {
            const int col = m_dirtyColList.front();
            m_dirtyColList.pop_front();
            candidate = GetAvailabeTileByCol(col);
        }
        if (candidate) {
            m_canControl = false;
            m_currRow = candidate->row;
            m_currCol = candidate->col;
            numberData = candidate->GetNumber();
        } else {
            Tile* curr = GetCurrTile();
            // The game ends only for a block stuck in the spawn cell itself with no queued column
            // left to settle. One stuck lower down stays where it is and the next block spawns.
            if (fromOccupied && curr && !curr->IsEmpty() && m_currRow == SPAWN_ROW && m_currCol == SPAWN_COL) {
                m_canControl = false;
                if (IsPlaying()) {
                    curFallingTime = maxFallingTime;
                    if (LevelManager* flow = LevelManager::I()) {
                        flow->GameOver();
                    }
                }
                co_return;
            }
            // Awaited so that a caption, reward page or magic tile is finished before the next
            // block appears.
            co_await HandleBeforeInit();
            Init();
            co_return;
        }
    }
    // Reached after a merge, or when a queued column has supplied a new current block.
    StartLoop();
}

// Gives at most one reward between two blocks: a combo first, then a big number, then a magic
// tile. The last two need the cash feature. Each of the three sets m_blockInitCount back to 0, so
// a magic tile needs a run of blocks without a reward.
Routine GameBroadManager::HandleBeforeInit()
{
    if (ShowCombo()) {
        m_blockInitCount = 0;
        while (m_comboHandler && m_comboHandler->IsShowing()) {
            co_await WaitFrame {};
        }
        co_return;
    }
    if (!QuillonPPCardHandler::IsPPEnabled()) {
        co_return;
    }
    if (m_bigNumberMerge >= BIG_NUMBER) {
        m_bigNumberMerge = 0;
        m_blockInitCount = 0;
        UIPPAdd::ShowPPUI(QuillonPPCardHandler::BigNumber);
        // The page gets the rest of the frame to open before the loop tests it.
        co_await WaitEndOfFrame {};
        while (UIPPAdd::IsEnabled() || UIShowingIAd::IsEnabled()) {
            co_await WaitFrame {};
        }
        co_return;
    }
    // Init counts the spawned blocks, so this takes at least five since the last reset, and no
    // magic tile still counted.
    if (m_blockInitCount > 4 && m_magicTileCount <= 0) {
        m_blockInitCount = 0;
        SpawnMagicTile();
        while (m_isMerging) {
            co_await WaitFrame {};
        }
    }
}

// ---------------------------------------------------------------- magic tiles and pickups

void GameBroadManager::SpawnMagicTile()
{
    // Raised first to hold the falling loop. Each way out must lower it again, here or in
    // ReleaseAfterMotion; one that did not would leave the loop waiting for good.
    m_isMerging = true;
    // The clamped value is stored back, so -1 becomes column 0 for later uses as well.
    m_lastMergeCol = std::clamp(m_lastMergeCol, 0, MAX_COL - 1);
    Tile* cell = GetEmptyTileByCol(m_lastMergeCol);
    if (!cell) {
        // A full column has no room; the board carries on without a magic tile this time.
        Log::Info("GameBroadManager: no room for a magic tile in column " + std::to_string(m_lastMergeCol));
        m_isMerging = false;
        return;
    }
    cell->SetNumber(TileNumber::MAGIC_TILE_NUMBER);
    ++m_magicTileCount;
    if (TileAnim* anim = cell->GetAnim()) {
        anim->MaginStartEffect();
        StartRoutine(ReleaseAfterMotion(&anim->GetGameObject()));
    } else {
        m_isMerging = false;
    }
}

void GameBroadManager::SpawnPickupTile()
{
    m_isMerging = true;
    // A column off the board gives null here and ends the same way as a full one.
    Tile* cell = GetEmptyTileByCol(m_lastMergeCol);
    GameObject* object = nullptr;
    if (cell && m_pickupTemplate && m_tileTempHolder) {
        object = m_pickupTemplate->Instantiate(&m_tileTempHolder->GetTransform());
    }
    TilePickup* pickup = object ? object->GetComponent<TilePickup>() : nullptr;
    if (!pickup) {
        Log::Info("GameBroadManager: no pickup placed in column " + std::to_string(m_lastMergeCol));
        // An instance that carries no TilePickup is destroyed, so that it does not stay behind in
        // the holder.
        if (object) {
            GameObject::Destroy(object);
        }
        m_isMerging = false;
        return;
    }
    // The cell's number is left alone, so a falling block can still enter the cell, and the loop
    // collects the pickup when it does.
    cell->SetPickup(pickup);
    m_pickupList.emplace_back(pickup);
    if (TileAnim* anim = pickup->GetAnim()) {
        anim->MaginStartEffect();
        StartRoutine(ReleaseAfterMotion(&anim->GetGameObject()));
    } else {
        m_isMerging = false;
    }
}

// Lowers the gate once the animation ends. The handle lets the wait end too if the object is
// destroyed midway, where a raw pointer would dangle between frames.
Routine GameBroadManager::ReleaseAfterMotion(Handle<GameObject> animated)
{
    while (animated && animated->GetComponent<TileAnim>() && animated->GetComponent<TileAnim>()->IsInMotion()) {
        co_await WaitFrame {};
    }
    m_isMerging = false;
}

void GameBroadManager::CollectPickup(Tile& tile)
{
    TilePickup* pickup = tile.GetPickup();
    // The entry goes before the pickup is destroyed, while its pointer can still be compared.
    // Entries whose pickup is already gone are swept out in the same pass.
    std::erase_if(m_pickupList, [&](const Handle<TilePickup>& p) { return !p || p.Get() == pickup; });
    Vector3 position = tile.GetTransform().GetPosition();
    position.z -= 3;
    tile.DestroyPickup();
    if (m_coinHandler) {
        m_coinHandler->GiveDiamonds(position, PICKUP_COINS, false);
    }
}

// ---------------------------------------------------------------- effects

void GameBroadManager::MergeEffect(Vector3 position)
{
    if (m_mergeEffect) {
        // Clears the playing mark, since Play would otherwise ignore a merge that follows closely
        // on another.
        m_mergeEffect->Stop(true);
        m_mergeEffect->Play(position, nullptr);
    }
}

void GameBroadManager::DropEffect(Vector3 position)
{
    if (m_dropEffect) {
        // There is no Stop here, so a landing during a drop burst that is still playing starts no
        // second one.
        m_dropEffect->Play(position, nullptr);
    }
}
