#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

// The remembered pictures of a kind are dropped half at a time, the least recently used half
// (`lastUsed`, a frame count): `drop` frees each one's pixels before it is forgotten. Nothing used
// in `frame` itself is dropped. `ages` is scratch room, kept by the caller so this does not allocate.
template <typename Item, typename Drop>
void DropLeastRecentHalf(std::vector<Item>& items, std::vector<int>& ages, int frame, Drop drop)
{
    if (items.empty()) {
        return;
    }
    ages.clear();
    for (const Item& item : items) {
        ages.push_back(item.lastUsed);
    }
    std::nth_element(ages.begin(), ages.begin() + std::ptrdiff_t(ages.size() / 2), ages.end());
    const int cutoff = ages[ages.size() / 2];
    auto old = [&](const Item& item) { return item.lastUsed < cutoff || (item.lastUsed == cutoff && item.lastUsed < frame); };
    for (Item& item : items) {
        if (old(item)) {
            drop(item);
        }
    }
    items.erase(std::remove_if(items.begin(), items.end(), old), items.end());
}
