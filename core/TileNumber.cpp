/*
 * Holds the merge rule and maps a number through its log2 to a style index.
 */
#include "core/TileNumber.h"

#include <cmath>
#include <limits>

bool TileNumber::CanMerge(int self, int other)
{
    // Not symmetric: a 4 takes a magic neighbour, but the magic tile does not take a 4.
    if (IsEmpty(self) || IsMagic(self)) {
        return false;
    }
    if (IsEmpty(other)) {
        return false;
    }
    return self == other || IsMagic(other);
}

int TileNumber::LogIndex(int n, bool cashFeatureOn)
{
    if (IsMagic(n)) {
        return cashFeatureOn ? 15 : 14;
    }
    if (n <= 0) {
        // Not a number a cell should hold; log2 would be undefined, so it reads as the smallest.
        return 0;
    }
    return static_cast<int>(std::nearbyint(std::log2(static_cast<double>(n))));
}

int TileNumber::NextPowerOfTwo(int currNumber, int n)
{
    const double log = currNumber > 0 ? std::nearbyint(std::log2(static_cast<double>(currNumber))) : 0.0;
    const double value = std::round(std::pow(2.0, n + log));
    // Tested as a double, since casting a value beyond the int range is undefined. 8 doubled twice
    // gives 32, while 2^30 doubled once is capped.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int>(value);
}

int TileNumber::StyleIndex(int n, bool cashFeatureOn)
{
    const int log = LogIndex(n, cashFeatureOn);
    if (IsMagic(n)) {
        return log - 1;
    }
    // 2 gives 0 and 8192 gives 12; larger powers share that last style.
    if (log <= 13) {
        return log < 1 ? 0 : log - 1;
    }
    return STYLE_LARGEST;
}
