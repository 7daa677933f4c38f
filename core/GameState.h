/*
 * Numbers the phases of play that LevelManager stores and announces.
 */
#pragma once
#include <cstdint>

enum class GameState : int32_t { Prepare = 0, Playing = 1, Paused = 2, PreGameOver = 3, GameOver = 4 };
