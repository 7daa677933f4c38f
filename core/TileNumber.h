#pragma once
#include <cstdint>

// The number encoding of a board cell, shared by the board, its saved grid and the overlays:
// 0 and -1 are empty, -10 is the magic tile, every other value is a power of two.
class TileNumber {
public:
    static constexpr int EMPTY = 0;
    static constexpr int EMPTY_LEGACY = -1;
    static constexpr int MAGIC_TILE_NUMBER = -10;
    static constexpr int STYLE_COUNT = 15;
    static constexpr int STYLE_LARGEST = 12;
    static constexpr int STYLE_MAGIC_OFF = 13;
    static constexpr int STYLE_MAGIC_ON = 14;

    static bool IsEmpty(int n) { return n == EMPTY || n == EMPTY_LEGACY; }
    static bool IsMagic(int n) { return n == MAGIC_TILE_NUMBER; }
    // Whether a cell holding `self` starts a merge with a neighbour holding `other`: empty cells and
    // the magic tile never start one; an equal number or the magic tile is taken.
    static bool CanMerge(int self, int other);
    // log2 of the number, rounded half to even; the magic tile is 14, or 15 while the cash feature is on.
    static int LogIndex(int n, bool cashFeatureOn);
    // currNumber after n doublings.
    static int NextPowerOfTwo(int currNumber, int n);
    // Index into the style table for a non-empty number.
    static int StyleIndex(int n, bool cashFeatureOn);
};
