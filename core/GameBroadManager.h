#pragma once
#include <array>
#include <deque>
#include <vector>

#include "core/InputManager.h"
#include "core/Tile.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/ObjectTemplate.h"
#include "platform/runtime/Vector.h"

class ComboHandler;
class CombineEffect;
class Tile;
class TilePickup;
class TileStyleHolder;
class UIGiveCoinHandler;
class UILevelClear;
class UIOrder;
class UITargetNumber;

// The board controller: a 5 × 7 grid of cells built from the saved grid. One block at a time
// appears at the top of the middle column and falls a row per step; a landed block merges with its
// equal neighbours, columns close up, and chains are resolved column by column before the next
// block. The falling loop is a chain of routine runs of which exactly one is alive at a time; the
// merge, gravity and pre-spawn routines hold it through m_isMerging and m_sortingCount.
class GameBroadManager : public Component {
public:
    static constexpr int MAX_COL = 5;
    static constexpr int MAX_ROW = 7;
    static constexpr int SPAWN_ROW = 0;
    static constexpr int SPAWN_COL = 2;
    static constexpr float SORT_TIME_FACTOR = 0.5f;
    static constexpr float MERGE_TIME = 0.1f;
    static constexpr float FAST_DOWN_FACTOR = 25.f;
    // What is left of a falling step below this counts as none (far below any frame time).
    static constexpr double STEP_TIME_TOLERANCE = 1e-6;
    static constexpr int BIG_NUMBER = 128;
    static constexpr int PICKUP_COINS = 5;

    // Play.
    void StartGame();
    void NewGame();
    void Init();
    void HideTiles();
    void CheckMaxTile();
    void Pause() { m_isPause = true; }
    void Resume() { m_isPause = false; }
    bool IsPause() const { return m_isPause; }
    bool HaveUIOverlay() const;
    // Paused or under a modal page: the loop waits and input is dropped.
    bool IsHeld() const { return m_isPause || HaveUIOverlay(); }
    void SetTargetNumber();

    // Cells.
    Tile* GetTile(int row, int col) const;
    Tile* GetLeftTile(const Tile& t) const { return GetTile(t.row, t.col - 1); }
    Tile* GetRightTile(const Tile& t) const { return GetTile(t.row, t.col + 1); }
    Tile* GetTopTile(const Tile& t) const { return GetTile(t.row - 1, t.col); }
    Tile* GetBottomTile(const Tile& t) const { return GetTile(t.row + 1, t.col); }
    Tile* GetCurrTile() const { return GetTile(m_currRow, m_currCol); }
    Tile* GetEmptyTileByCol(int col) const;
    const std::array<Tile*, MAX_ROW * MAX_COL>& GetTiles() const { return m_tiles; }
    bool IsBuilt() const { return m_built; }

    // Spawns.
    void SpawnMagicTile();
    void SpawnPickupTile();

    // Effects.
    void MergeEffect(Vector3 position);
    void DropEffect(Vector3 position);

    // Merging (the merge list is left, right, below, above).
    bool MergeLDRNew(int ir, int ic);
    std::vector<Tile*> GetMergeList(const Tile& t) const;
    bool ShouldMerge(const Tile& t) const { return !GetMergeList(t).empty(); }
    void Merge(Tile* orgTile, std::vector<Tile*> mergeList);
    Tile* GetAvailabeTileByCol(int col) const;
    Tile* GetClosestNumberUp(int row, int col) const;
    int GetRealCombo() const;
    bool ShowCombo();

    // Steering.
    void OnTileDrag(Vector2 screenPos);
    int GetClosestCol(float wxp) const;
    void MoveToCol(int col);
    bool IsCurrTileCanMoveToCol(int toCol) const;
    void Move(MoveDirection md);
    // A key press: the steering condition without the held pointer, which a key does not need.
    void KeyMove(MoveDirection md);
    bool CanSteer() const;
    bool CanSteerByKey() const;

    // What the tests and the benchmark look at.
    int GetLiveLoopRuns() const { return m_liveLoopRuns; }
    int GetNextNumber() const;
    int GetMagicTileCount() const { return m_magicTileCount; }
    int GetCombo() const { return m_combo; }
    int GetBlockInitCount() const { return m_blockInitCount; }
    int GetSortingCount() const { return m_sortingCount; }
    bool IsMerging() const { return m_isMerging; }
    // From the level check that cleared the level until the scene reloads; the HUD stays deaf meanwhile.
    bool IsClearingLevel() const { return m_isClearingLevel; }
    Tile* GetMaxTileReach() const { return m_maxTileReach.Get(); }
    const std::vector<Handle<TilePickup>>& GetPickups() const { return m_pickupList; }

    // Scene references and authored tuning.
    Handle<Tile> tileRandom;
    Handle<Tile> m_nextTile;
    const ObjectTemplate* m_pickupTemplate { nullptr };
    Handle<GameObject> m_tileHolder;
    Handle<GameObject> m_tileTempHolder;
    Handle<GameObject> m_indicatorLine;
    // This is falling speed at start game.
    float maxFallingTime { 0.6f };
    Handle<TileStyleHolder> m_tileStyles;
    Handle<UITargetNumber> m_targetNumberHandler;
    Handle<UIOrder> m_orderUI;
    Handle<UILevelClear> m_levelClearUI;
    Handle<UIGiveCoinHandler> m_coinHandler;
    Handle<ComboHandler> m_comboHandler;
    Handle<CombineEffect> m_dropEffect;
    Handle<CombineEffect> m_mergeEffect;

    // Board state; public like the rest of the board's fields, the input writes m_isMoving.
    float curFallingTime { 0.6f };
    int m_currRow { 0 };
    int m_currCol { 2 };
    int numberData { 0 };
    int m_randomCol { 2 };
    bool m_canControl { true };
    bool m_fastDown { false };
    bool m_isMoving { false };
    bool m_isMerging { false };
    bool m_isPause { false };
    bool m_isFirstInit { true };
    int m_bigNumberMerge { 0 };
    int m_combo { 0 };
    int m_blockInitCount { 0 };
    int m_magicTileCount { 0 };
    int m_lastMergeCol { -1 };
    int m_sortingCount { 0 };
    std::deque<int> m_dirtyColList;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    Routine StartGameRoutine();
    Routine OnGameBoardLoop();
    Routine HandleBeforeInit();
    Routine OnMerge(Handle<Tile> orgTile, std::vector<Handle<Tile>> mergeList);
    Routine SortHeight(int col);
    Routine ReleaseAfterMotion(Handle<GameObject> animated);
    void StartLoop();
    void HandleMerge(Tile& orgTile, const std::vector<Tile*>& mergeList);
    void CollectPickup(Tile& tile);
    void MarkDirty(int col);
    void ApplyMove(MoveDirection md);

    bool IsPlaying() const;
    bool IsPreparing() const;
    bool IsOverlayShowing() const;
    int CurrentTarget() const;
    void UpdateIndicator();

    InputManager m_inputManager;
    std::array<Tile*, MAX_ROW * MAX_COL> m_tiles {};
    std::array<std::array<Tile*, MAX_COL>, MAX_ROW> m_2Tiles {};
    std::vector<Handle<TilePickup>> m_pickupList;
    Handle<Tile> m_maxTileReach;
    bool m_built { false };
    bool m_isClearingLevel { false };
    int m_liveLoopRuns { 0 };
};
