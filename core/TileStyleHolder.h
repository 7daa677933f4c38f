#pragma once
#include <vector>

#include "core/TileStyle.h"
#include "platform/runtime/Component.h"

// The board's style table: 0..11 for 2..4096, 12 for 8192 and above, 13 and 14 for the magic tile
// with the cash feature off and on.
class TileStyleHolder : public Component {
public:
    std::vector<TileStyle> TileStyles;

    // The style at index, or none when the table is too short.
    const TileStyle* Get(int index) const
    {
        if (index < 0 || index >= static_cast<int>(TileStyles.size())) {
            return nullptr;
        }
        return &TileStyles[static_cast<size_t>(index)];
    }
};
