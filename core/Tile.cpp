/*
 * Keeps a cell's number, draws it with an entry of the style table, and refers to at most one
 * pickup. SetNumber is the way in for drawing: it makes sure the child references are looked up,
 * then hides the cell or applies the style. The pickup methods work apart from the number, so
 * moving a block means moving both.
 */
#include "core/Tile.h"

#include <exception>
#include <string>

#include "cash/QuillonPPCardHandler.h"
#include "core/GameBroadManager.h"
#include "core/LevelManager.h"
#include "core/TilePickup.h"
#include "core/TileStyleHolder.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Log.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiImage.h"

void Tile::OnValidateRefs()
{
    // The base lookup must come first, since it finds the Icon object read next.
    TileEntity::OnValidateRefs();
    if (GameObject* icon = GetIconObject()) {
        m_icon = icon->GetComponent<UiImage>();
    }
    m_text = GetComponentInChildren<RichText>(true);
}

void Tile::SetNumber(int number)
{
    Validate();
    _number = number;
    if (TileNumber::IsEmpty(number)) {
        SetVisible(false);
        return;
    }
    ApplyStyle();
    SetVisible(true);
}

int Tile::GetLogIndex() const { return TileNumber::LogIndex(_number, QuillonPPCardHandler::IsPPEnabled()); }

void Tile::RefreshStyle() { SetNumber(_number); }

// Switches the two components and not the object, so a hidden cell can still run animations.
void Tile::SetVisible(bool visible)
{
    if (UiImage* icon = m_icon.Get()) {
        icon->SetEnabled(visible);
    }
    if (RichText* text = m_text.Get()) {
        text->SetEnabled(visible);
    }
}

void Tile::ApplyStyle()
{
    const bool cashOn = QuillonPPCardHandler::IsPPEnabled();
    const TileStyle* style = nullptr;
    const TileStyleHolder* styles = m_styles.Get();
    if (!styles) {
        // Without its own table the cell asks the current LevelManager's board; a missing link
        // leaves styles null and ends in the log below.
        const LevelManager* flow = LevelManager::I();
        const GameBroadManager* board = flow ? flow->m_boardManager.Get() : nullptr;
        styles = board ? board->m_tileStyles.Get() : nullptr;
    }
    if (styles) {
        style = styles->Get(TileNumber::StyleIndex(_number, cashOn));
    }
    if (RichText* text = m_text.Get()) {
        // The magic tile is -10, so it shows its picture without digits.
        text->SetText(_number > 0 ? std::to_string(_number) : std::string());
        if (style) {
            text->SetColor(style->TextColor);
        }
    }
    if (!style) {
        // The picture keeps its previous look; the cell is still shown.
        Log::Info("Error: no tile style for " + std::to_string(_number));
        return;
    }
    if (UiImage* icon = m_icon.Get()) {
        icon->SetOverrideSprite(style->Icon);
    }
}

void Tile::UpdateTicks() { m_tick = Clock::StartOfLocalDay().Ticks(); }

int Tile::CompareByTicks(const Tile& a, const Tile& b)
{
    if (b.m_tick == a.m_tick) {
        return 0;
    }
    // Compared instead of subtracted, because a 64-bit difference may not fit the int result.
    return b.m_tick < a.m_tick ? -1 : 1;
}

void Tile::SetPickup(TilePickup* p)
{
    m_pickup = p;
    if (p) {
        p->SetOwned(this);
    }
}

void Tile::DestroyPickup()
{
    if (TilePickup* p = m_pickup.Get()) {
        GameObject::Destroy(&p->GetGameObject());
    }
    m_pickup.Reset();
}

void Tile::OnPickupRemoved(TilePickup* p)
{
    // A late notice about an old pickup must not drop the one that replaced it.
    if (m_pickup.Get() == p) {
        m_pickup.Reset();
    }
}

TilePickup* Tile::TakePickup()
{
    TilePickup* p = m_pickup.Get();
    // Only this cell lets go here; the pickup is given its new owner when the receiving cell calls
    // SetPickup.
    m_pickup.Reset();
    return p;
}

void Tile::SetStyles(TileStyleHolder* styles) { m_styles = styles; }
