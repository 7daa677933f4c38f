#pragma once
#include "core/TileEntity.h"
#include "platform/runtime/Handle.h"

class Tile;

// Something that rides on a board cell and falls with it; collected when the falling block reaches it.
class TilePickup final : public TileEntity {
public:
    Tile* GetOwned() const { return m_owned.Get(); }
    // Moves onto t (its world position, local scale and rectangle size), leaving the previous owner.
    void SetOwned(Tile* t);

private:
    Handle<Tile> m_owned;
};
