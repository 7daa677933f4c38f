#pragma once
#include <functional>

// Moments of play that the rest of the game listens to (sounds, the run report), with process-wide
// counters. The board and the flow raise them; nothing here reacts by itself.
struct GameCounters {
    int blocksSpawned { 0 };
    int merges { 0 };
    int maxTile { 0 };
    int levelsCleared { 0 };
    int gameOvers { 0 };
};

class GameEvents {
public:
    using Counters = GameCounters;

    static inline std::function<void()> onSpawn;
    static inline std::function<void()> onDrop;
    static inline std::function<void(int mergedNumber)> onMerge;
    static inline std::function<void(int combo)> onCombo;
    static inline std::function<void()> onLevelClear;
    static inline std::function<void()> onGameOver;

    static void Spawn();
    static void Drop();
    static void Merge(int mergedNumber);
    static void Combo(int combo);
    static void LevelClear();
    static void GameOver();

    static const Counters& GetCounters() { return s_counters; }
    static void ResetCounters() { s_counters = {}; }

private:
    static inline Counters s_counters;
};
