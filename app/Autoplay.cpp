/*
 * Plays the game by queueing taps and drags on the engine, at most one action per update. Update
 * waits until earlier input has been consumed, then offers the frame to the ad, cash and board
 * steps in that order, and to the page taps last. A step returns true to claim the frame, even
 * when it is merely waiting, which keeps later steps from tapping underneath it. For the board,
 * ChooseColumn scores each reachable column and PlayBoard turns the choice into one press, slide
 * and release per spawned block.
 */
#include "app/Autoplay.h"

#include <cmath>

#include "ads/Norakit.h"
#include "ads/WzAdsHandler.h"
#include "cash/FlyingPPCard.h"
#include "cash/UIPPAdd.h"
#include "cash/UIWinPP.h"
#include "core/GameBroadManager.h"
#include "core/LevelManager.h"
#include "core/Tile.h"
#include "framework/WzGameManager.h"
#include "platform/engine/Engine.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/SceneManager.h"
#include "platform/sdk/MediationAdView.h"
#include "platform/sdk/MediationSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/UIHandler.h"
#include "ui/UIPage.h"

namespace {

// Drops z and uses x and y directly as pointer coordinates, so object positions and input must
// share one space.
Vector2 ScreenOf(const Transform& t) { return t.GetPosition().XY(); }

// How good it is to land a block of `number` in `col` at `row`: merges first, then low landings,
// and never a tall stack in the spawn column, which ends the game.
float Score(const GameBroadManager& board, int number, int row, int col)
{
    // Rows count downwards, so a deeper landing earns more. Landing at row 5 on a matching block
    // gives 30 + 100 = 130; with a match on one side instead, 30 + 60 = 90.
    float score = static_cast<float>(row) * 6.f;
    auto numberAt = [&](int r, int c) -> int {
        const Tile* t = board.GetTile(r, c);
        return t ? t->GetNumber() : 0;
    };
    // The magic tile matches whatever number is falling. Zero must be excluded because numberAt
    // also answers 0 for a missing tile.
    const auto matches = [&](int other) { return other != 0 && other != -1 && (other == number || other == Tile::MAGIC_TILE_NUMBER); };
    if (row + 1 < GameBroadManager::MAX_ROW && matches(numberAt(row + 1, col))) {
        score += 100;
    }
    for (int dc : { -1, 1 }) {
        if (col + dc >= 0 && col + dc < GameBroadManager::MAX_COL && matches(numberAt(row, col + dc))) {
            score += 60;
        }
    }
    // The penalty outweighs every bonus: at row 2 the best sum is 12 + 100 + 60 + 60 = 232, which
    // ends at -68. Other columns score at least 0, so a high landing here is picked only when no
    // other column can be reached.
    if (col == GameBroadManager::SPAWN_COL && row <= 2) {
        score -= 300;
    }
    return score;
}

} // namespace

int Autoplay::ChooseColumn(const GameBroadManager& board)
{
    const int row = board.m_currRow;
    const int from = board.m_currCol;
    const Tile* current = board.GetTile(row, from);
    if (!current || current->IsEmpty()) {
        return -1;
    }
    const int number = current->GetNumber();
    int best = -1;
    float bestScore = -1e9f;
    for (int col = 0; col < GameBroadManager::MAX_COL; ++col) {
        // The block's own column skips the move check, since staying there needs no sideways move.
        if (col != from && !board.IsCurrTileCanMoveToCol(col)) {
            continue;
        }
        // The block changes column at its current row and then falls. From row 1, with rows 2 and
        // 3 empty and row 4 filled, it lands at row 3.
        int landing = row;
        while (landing + 1 < GameBroadManager::MAX_ROW && board.GetTile(landing + 1, col)->IsEmpty()) {
            ++landing;
        }
        const float s = Score(board, number, landing, col);
        // The strict comparison keeps the leftmost column on a tie.
        if (s > bestScore) {
            bestScore = s;
            best = col;
        }
    }
    return best;
}

void Autoplay::Update()
{
    Engine* engine = Engine::I();
    // A drag is queued as several events, so new input must wait until the queue is empty or it
    // would mix with the gesture.
    if (!engine || engine->HasQueuedInput()) {
        return;
    }
    if (WatchAd() || PlayCash() || PlayBoard()) {
        return;
    }
    TapThroughPages();
}

bool Autoplay::WatchAd()
{
    Norakit* sdk = Norakit::Instance();
    MediationSdk* mediation = sdk ? sdk->Mediation().Sdk() : nullptr;
    MediationAdView* ad = mediation ? mediation->ShowingAd() : nullptr;
    if (!ad) {
        return false;
    }
    // A rewarded video is held until its reward is earned, even if it could be closed sooner;
    // other kinds need just be closable.
    const bool watched = ad->Kind() == AdKind::Rewarded ? ad->IsRewardEarned() : ad->CanClose();
    Button* close = ad->CloseButton();
    if (watched && close && close->GetGameObject().IsActiveInHierarchy()) {
        if (auto* rt = close->GetGameObject().GetComponent<RectTransform>()) {
            Engine::I()->Tap(rt->GetWorldBounds().Center());
        }
    }
    return true;
}

bool Autoplay::PlayBoard()
{
    LevelManager* flow = LevelManager::I();
    if (!flow || !flow->IsState(GameState::Playing) || !flow->m_boardManager) {
        return false;
    }
    GameBroadManager& board = *flow->m_boardManager;
    // Steerable, not yet pressed: CanSteer() itself also wants a finger down.
    const bool steerable = !board.m_isFirstInit && board.m_canControl && !board.m_fastDown && !board.IsMerging();
    // The spawn count identifies the falling block. Once it equals m_plannedSpawn the block has
    // had its gesture, and nothing more is queued until the next spawn.
    if (!steerable || board.GetBlockInitCount() == m_plannedSpawn || board.HaveUIOverlay()) {
        return true;
    }
    const int col = ChooseColumn(board);
    const Tile* current = board.GetTile(board.m_currRow, board.m_currCol);
    const Tile* target = col >= 0 ? board.GetTile(board.m_currRow, col) : nullptr;
    // Leaving here does not record the spawn, so the same block is tried again on a later update.
    if (!current || !target) {
        return true;
    }
    m_plannedSpawn = board.GetBlockInitCount();
    // Press on the falling block, slide to the chosen column in a few steps, let go to drop it.
    Engine& engine = *Engine::I();
    const Vector2 start = ScreenOf(current->GetTransform());
    const Vector2 end = ScreenOf(target->GetTransform());
    engine.QueuePointerDown(start);
    // The moves go to one third, two thirds and the full distance: from x 100 to 400 they are 200,
    // 300 and 400. The last one is already at the release point.
    for (int i = 1; i <= 3; ++i) {
        engine.QueuePointerMove(Vector2::Lerp(start, end, static_cast<float>(i) / 3.f));
    }
    engine.QueuePointerUp(end);
    return true;
}

bool Autoplay::TapButton(const char* pageObject, const char* buttonName, float minShownSeconds)
{
    UIHandler* handler = UIHandler::I();
    if (!handler) {
        return false;
    }
    for (const Handle<UIPage>& page : handler->m_menus) {
        // A page must have been open long enough and be at least 90% through its transition, so
        // that the tap does not hit a button still moving into place.
        if (!page || !page->IsEnabled() || page->GetName() != pageObject || page->m_timer < minShownSeconds
            || page->GetTransitionFactor() < 0.9f) {
            continue;
        }
        Transform* button = page->GetTransform().Find(buttonName);
        if (!button || !button->GetGameObject().IsActiveInHierarchy()) {
            return false;
        }
        Vector2 centre = ScreenOf(*button);
        // The bounds' centre is preferred because a pivot need not lie in the middle of the
        // button.
        if (auto* rt = button->GetGameObject().GetComponent<RectTransform>()) {
            centre = rt->GetWorldBounds().Center();
        }
        Engine::I()->Tap(centre);
        return true;
    }
    return false;
}

bool Autoplay::TapObject(const Transform& object)
{
    Vector2 centre = ScreenOf(object);
    if (auto* rt = object.GetGameObject().GetComponent<RectTransform>()) {
        centre = rt->GetWorldBounds().Center();
    }
    Engine::I()->Tap(centre);
    return true;
}

bool Autoplay::PlayCash()
{
    if (UIPPAdd* popup = UIPPAdd::I(); popup && UIPPAdd::IsEnabled()) {
        if (popup->m_payPallAdd <= 0) {
            return true; // collected: the icons are flying
        }
        if (!popup->IsWithVideo()) {
            // The trailing true claims the frame even when the button cannot be tapped yet, so
            // nothing behind the popup is tapped meanwhile.
            return TapButton("UIPPAdd", "CollectButton", 0.3f) || true;
        }
        // A watched video's reward comes a moment after the ad closes, while the next video is still
        // loading: that is no reason to decline the offer the video already paid for.
        if (WzGameManager* manager = WzGameManager::I(); manager && manager->HasPendingVideo()) {
            return true;
        }
        WzAdsHandler* ads = WzAdsHandler::Instance();
        const bool videoReady = ads && ads->IsRewardBasedVideoLoaded();
        return TapButton("UIPPAdd", videoReady ? "CollectWithAdButton" : "NoThanksButton", 0.3f) || true;
    }
    if (TapButton("UISign", "ClaimButton", 0.3f)) {
        return true;
    }
    if (UIHandler* handler = UIHandler::I()) {
        if (UIWinPP* win = handler->GetMenu<UIWinPP>(); win && win->IsEnabled()) {
            // Waits 0.1 s beyond the page's minimum time, then taps the page itself rather than a
            // named button.
            return win->m_timer > UIWinPP::MIN_SHOWN_SECONDS + 0.1f ? TapObject(win->GetTransform()) : true;
        }
    }
    if (TapButton("UIPPRedeem", "ExitButton", 0.3f)) {
        return true;
    }
    LevelManager* flow = LevelManager::I();
    FlyingPPCard* card = flow ? flow->m_flyingPPHandler.Get() : nullptr;
    // A non-null card implies a non-null flow, so flow needs no second test.
    if (card && card->IsShown() && flow->IsState(GameState::Playing) && card->m_timer > 0.3f) {
        if (GameObject* object = card->m_flyingPPObj.Get()) {
            return TapObject(object->GetTransform());
        }
    }
    return false;
}

// The chain stops at the first successful tap, so one update answers at most one page.
bool Autoplay::TapThroughPages()
{
    // The order matters: a popup over a page is answered first.
    return TapButton("UIContinuePlayingPopup", "ContinueButton", 0.3f) || TapButton("UILose", "RestartButton", 0.8f)
        || TapButton("UIPause", "ExitButton", 0.3f) || TapButton("UIWin", "ClaimButton", 0.3f)
        || TapButton("UITextPopupMenu", "GotItButton", 0.3f) || TapButton("UITapToStart", "StartGameButton", 0.3f)
        || TapButton("UIHome", "PlayButton", 0.5f);
}
