#pragma once
#include <cstddef>
#include <utility>
#include <vector>

// Orders chain candidates newest stamp first, exactly as the platform's list sort does for up to
// seven items: two items swap when the second is newer; three go through compare-and-swap of
// (first, second), (first, third), (second, third); four or more use a stable insertion sort.
// `newer(a, b)` is true when a's stamp is strictly newer than b's.
class ChainOrder {
public:
    template<typename T, typename Newer>
    static void Sort(std::vector<T>& items, Newer newer)
    {
        const size_t n = items.size();
        auto swapIfLaterNewer = [&](size_t i, size_t j) {
            if (newer(items[j], items[i])) {
                std::swap(items[i], items[j]);
            }
        };
        if (n < 2) {
            return;
        }
        if (n == 2) {
            swapIfLaterNewer(0, 1);
            return;
        }
        if (n == 3) {
            swapIfLaterNewer(0, 1);
            swapIfLaterNewer(0, 2);
            swapIfLaterNewer(1, 2);
            return;
        }
        for (size_t i = 1; i < n; ++i) {
            T item = std::move(items[i]);
            size_t j = i;
            while (j > 0 && newer(item, items[j - 1])) {
                items[j] = std::move(items[j - 1]);
                --j;
            }
            items[j] = std::move(item);
        }
    }
};
