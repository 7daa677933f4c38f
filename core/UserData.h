#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

class Tile;

// The player's progress: the current board and the board at the start of the level, the target,
// score, coins, the cash mirror, the vibration switch and the launch and sign-in counters. Every
// value lives in the settings store; the hot ones are cached in statics (-1 = not loaded yet) and
// written through on every change.
//
// Whatever the store holds is checked when it is read: a value outside what the game can produce
// (a negative count, a target no tile can hold, a cell that is no tile number) counts as absent and
// gives its default, with one log line per key. Sums saturate at the 32-bit limit.
class UserData {
public:
    static constexpr int GRID_SIZE = 35;
    static constexpr int DEFAULT_TARGET_INDEX = 7;
    static constexpr int DEFAULT_FREE_COLLECT = 2;
    // The target is a number a tile can hold: 2 to the power of 1 up to 30.
    static constexpr int MIN_TARGET_INDEX = 1;
    static constexpr int MAX_TARGET_INDEX = 30;
    static constexpr int MAX_TILE_NUMBER = 1 << 30;
    static constexpr int SIGN_IN_DAYS = 7;

    static constexpr std::string_view GRID_DATA = "GRID_DATA";
    static constexpr std::string_view INIT_GRID_DATA = "INIT_GRID_DATA";
    static constexpr std::string_view TARGET_INDEX = "TARGET_INDEX";
    static constexpr std::string_view CURR_SCORE = "CURR_SCORE";
    // The score that belongs to the saved board: written with it, given back when a board is
    // rebuilt from it, so a reload never keeps the points of a board it throws away.
    static constexpr std::string_view GRID_SCORE = "GRID_SCORE";
    static constexpr std::string_view BEST_SCORE = "BEST_SCORE";
    static constexpr std::string_view COIN_NUMBER = "COIN_NUMBER";
    static constexpr std::string_view USD_NUMBER = "USD_NUMBER";
    static constexpr std::string_view FREE_USD_COLLECT_NUMBER = "FREE_USD_COLLECT_NUMBER";
    static constexpr std::string_view WZ_VIBRATE = "WZ_VIBRATE";
    static constexpr std::string_view GAME_RUN = "GAME_RUN";
    static constexpr std::string_view LAST_DAY = "LAST_DAY";
    static constexpr std::string_view CONSECUTIVE_DAYS = "CONSECUTIVE_DAYS";

    // One number per board cell, row-major from the top-left cell.
    class Grid {
    public:
        std::array<int32_t, GRID_SIZE> Tiles {};
        bool m_isDirty { true };

        bool operator==(const Grid& other) const { return Tiles == other.Tiles; }

        // {"Tiles":[...35 integers...]}, compact; the dirty flag is not written.
        std::string ToJson() const;
        // None unless the text is a JSON object whose "Tiles" is an array of at most 35 entries.
        // Cells past the end of a shorter array are empty, and so is every entry that is not a tile
        // number (IsTileNumber); `error` then says what was repaired.
        static std::optional<Grid> Parse(std::string_view text, std::string* error = nullptr);
        // 0 or -1 (empty), the magic tile, or a power of two from 2 to MAX_TILE_NUMBER.
        static bool IsTileNumber(int64_t number);
    };

    // Grids.
    static void Init();
    static void UpdateGird(std::span<Tile* const> tiles, bool save);
    static void UpdateInitGird(std::span<Tile* const> tiles, bool save);
    // The same, from (index, number) cells; what the Tile overloads use.
    static void SetGridNumber(int index, int32_t number);
    static void SetInitGridNumber(int index, int32_t number);
    static int GetNumber(int index);
    static int GetInitNumber(int index);
    static void SaveGrid();
    static void ClearCurrGrid();
    static void ClearGrid();
    static void ResetGrid();
    static bool IsGridEmpty();

    // Target.
    static int GetTargetIndex();
    static int GetTargetNumber();
    static void NextTargetIndex();
    static void ResetTargetIndex();

    // Score.
    static int GetScore();
    static void SetScore(int score);
    static void AddScore(int score);
    // Puts the score back to the one saved with the current grid (nothing when none was saved).
    static void RestoreGridScore();
    static int GetBestScore();
    static bool SetBestScore(int score);

    // Coins and cash.
    static int GetCoins();
    static void SetCoins(int coins);
    static void AddCoins(int add);
    static void RemoveCoins(int remove);
    static int GetUSD();
    static void SetUSD(int usd);
    static int GetFreeCollectNumber();
    static void RemoveFreeCollectNumber();

    // Vibration.
    static bool IsVibrateOn();
    static void SwitchVibrate();
    static void Vibrate();

    // Counters.
    static void OpenGame();
    static int GetGameRun();
    static std::string GetLastDay();
    static void SetLastDay(const std::string& lastDay);
    static int GetConsecutiveDays();
    static void IncreaseConsecutiveDays();

    // Drops every cache and both grids, as a fresh process starts; for tests and tools.
    static void ForgetCache();

private:
    static Grid LoadGrid(std::string_view key);
    // The stored integer under key when it passes `valid`, else defaultValue (logged once per key).
    static int ReadInt(std::string_view key, int defaultValue, bool (*valid)(int));

    static inline int _targetIndex { -1 };
    static inline int _score { -1 };
    static inline int _coins { -1 };
    static inline int _usd { -1 };
    static inline std::unique_ptr<Grid> _grid;
    static inline std::unique_ptr<Grid> _initGrid;
};
