/*
 * Updates the shared counters and then calls the matching callback if one is set, so a listener
 * that reads the counters finds the current event already included; Drop and Combo keep no count.
 */
#include "core/GameEvents.h"

#include <algorithm>

void GameEvents::Spawn()
{
    ++s_counters.blocksSpawned;
    if (onSpawn) {
        onSpawn();
    }
}

void GameEvents::Drop()
{
    if (onDrop) {
        onDrop();
    }
}

void GameEvents::Merge(int mergedNumber)
{
    ++s_counters.merges;
    s_counters.maxTile = std::max(s_counters.maxTile, mergedNumber);
    if (onMerge) {
        onMerge(mergedNumber);
    }
}

void GameEvents::Combo(int combo)
{
    if (onCombo) {
        onCombo(combo);
    }
}

void GameEvents::LevelClear()
{
    ++s_counters.levelsCleared;
    if (onLevelClear) {
        onLevelClear();
    }
}

void GameEvents::GameOver()
{
    ++s_counters.gameOvers;
    if (onGameOver) {
        onGameOver();
    }
}
