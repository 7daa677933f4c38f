/*
 * Moves a pickup from one tile to another, telling the old owner first, or just drops it when
 * given none.
 */
#include "core/TilePickup.h"

#include "core/Tile.h"
#include "platform/runtime/Transform.h"

void TilePickup::SetOwned(Tile* t)
{
    if (Tile* old = m_owned.Get(); old && old != t) {
        old->OnPickupRemoved(this);
    }
    m_owned = t;
    if (!t) {
        return;
    }
    GetTransform().SetPosition(t->GetTransform().GetPosition());
    GetTransform().localScale = t->GetTransform().localScale;
    CopyRectSize(*t);
}
