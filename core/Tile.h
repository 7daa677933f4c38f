#pragma once
#include <cstdint>

#include "core/TileEntity.h"
#include "core/TileNumber.h"
#include "platform/runtime/Handle.h"

class RichText;
class TilePickup;
class TileStyleHolder;
class UiImage;

// One fixed cell of the board, also the next-block preview and the overlays' flying tile. Cells
// never move: a block falls or merges by numbers being written from one cell into another.
class Tile final : public TileEntity {
public:
    static constexpr int MAGIC_TILE_NUMBER = TileNumber::MAGIC_TILE_NUMBER;

    int GetNumber() const { return _number; }
    // Stores the number; an empty number hides the label and picture, any other shows its style.
    void SetNumber(int number);
    bool IsEmpty() const { return TileNumber::IsEmpty(_number); }
    bool IsMagicTile() const { return TileNumber::IsMagic(_number); }
    bool CanMerge(const Tile& t) const { return TileNumber::CanMerge(_number, t._number); }
    int GetLogIndex() const;
    static int NextPowerOfTwo(int currNumber, int n) { return TileNumber::NextPowerOfTwo(currNumber, n); }

    // The stamp becomes the start of the current local day, so same-day stamps compare equal.
    void UpdateTicks();
    // Newer stamp first: negative when a's stamp is newer than b's.
    static int CompareByTicks(const Tile& a, const Tile& b);

    void SetPickup(TilePickup* p);
    bool HasPickup() const { return static_cast<bool>(m_pickup); }
    TilePickup* GetPickup() const { return m_pickup.Get(); }
    void DestroyPickup();
    void OnPickupRemoved(TilePickup* p);
    // Hands the pickup over without destroying it (gravity moves it with its number).
    TilePickup* TakePickup();

    // The style table used to draw the number; the board's holder when none is set.
    void SetStyles(TileStyleHolder* styles);
    // Redraws the number (the cash feature or the style table may have changed).
    void RefreshStyle();
    UiImage* GetTileIcon() const { return m_icon.Get(); }
    RichText* GetTileText() const { return m_text.Get(); }

    int index { -1 };
    int row { -1 };
    int col { -1 };
    int64_t m_tick { 0 };

protected:
    void OnValidateRefs() override;

private:
    void ApplyStyle();
    void SetVisible(bool visible);

    Handle<TilePickup> m_pickup;
    Handle<TileStyleHolder> m_styles;
    Handle<UiImage> m_icon;
    Handle<RichText> m_text;
    int _number { 0 };
};
