/*
 * Plays the level clear as a chain of routines that share one holder. ShowWinTile copies the
 * winning number to the display tile and starts WinRoutine, which carries the holder to its
 * parent's position and advances the stored target. RewardRoutine then waits for the win page and
 * the coins, and FlyToTarget takes the holder to the target display and switches the object off.
 * m_target must be set before RewardRoutine reads it.
 */
#include "core/UILevelClear.h"

#include "ads/UIShowingIAd.h"
#include "cash/QuillonPPCardHandler.h"
#include "cash/UIGiveCoinHandler.h"
#include "cash/UIPPAdd.h"
#include "core/BoardHooks.h"
#include "core/CombineEffect.h"
#include "core/GameBroadManager.h"
#include "core/LevelManager.h"
#include "core/Math.h"
#include "core/Tile.h"
#include "core/TileAnim.h"
#include "core/TileFlight.h"
#include "core/UITargetNumber.h"
#include "core/UserData.h"
#include "platform/runtime/Clock.h"

void UILevelClear::PopTile()
{
    if (m_orderTile && m_orderTile->GetAnim()) {
        m_orderTile->GetAnim()->MergeEffect();
    }
}

void UILevelClear::SetBackground(bool shown)
{
    if (m_bgHolder) {
        m_bgHolder->SetActive(shown);
    }
}

void UILevelClear::ShowWinTile(Tile* tile)
{
    if (!tile) {
        return;
    }
    if (m_winEffect) {
        m_winEffect->Stop(false);
    }
    const Vector3 start = tile->GetTransform().GetPosition();
    if (GameObject* holder = m_holder.Get()) {
        holder->GetTransform().SetPosition(start);
        holder->GetTransform().localScale = Vector3::One();
    }
    // The number is copied here because the board tile is set to 0 further down, before the
    // routine starts.
    if (m_orderTile) {
        m_orderTile->SetNumber(tile->GetNumber());
    }
    GetGameObject().SetActive(true);
    PopTile();
    if (GameObject* holder = m_holder.Get()) {
        holder->GetTransform().localScale = { 0.5f, 0.5f, 1 };
    }
    SetBackground(false);

    // The winning block leaves the board; the merge routine lets its column fall.
    tile->SetNumber(0);

    // A routine left from an earlier clear would go on moving the same holder.
    StopAllRoutines();
    StartRoutine(WinRoutine(start));
}

Routine UILevelClear::WinRoutine(Vector3 start)
{
    float timer = 0;
    co_await WaitEndOfFrame {};
    PopTile();
    GameObject* holder = m_holder.Get();
    while (true) {
        timer += Clock::DeltaTime() * SPEED;
        // The timer gains 1.15 per second, so the tile rests for about 0.22 s (0.25 / 1.15) before
        // it moves.
        if (timer >= 0.25f) {
            const float a = Math::SmoothStep(timer - 0.25f);
            if (holder) {
                Transform& t = holder->GetTransform();
                const Vector3 centre = t.GetParent() ? t.GetParent()->GetPosition() : Vector3 {};
                t.SetPosition(start + (centre - start) * a);
                // Size grows with the move: half way, a = 0.5 gives a scale of 0.75.
                const float s = 0.5f + 0.5f * a;
                t.localScale = { s, s, 1 };
            }
            // The loop stops slightly early; the exact place and size are set right after it.
            if (a >= 0.99f) {
                break;
            }
        }
        co_await WaitFrame {};
    }
    if (holder) {
        holder->GetTransform().localScale = Vector3::One();
        holder->GetTransform().localPosition = {};
    }
    SetBackground(true);
    m_centredAt = Clock::GameTime();
    // Advanced before the win page opens, so GetTargetNumber in RewardRoutine already gives the
    // next target.
    UserData::NextTargetIndex();
    if (m_winEffect) {
        m_winEffect->Play();
    }
    co_await WaitSeconds { 0.1f };
    PopTile();
    StartRoutine(RewardRoutine());
}

Routine UILevelClear::RewardRoutine()
{
    co_await WaitEndOfFrame {};
    BoardHooks::ShowWinPage();
    co_await WaitEndOfFrame {};
    while (BoardHooks::IsWinPageEnabled()) {
        co_await WaitFrame {};
    }
    // Counted from the moment the tile was centred: a page closed after 0.6 s leaves 0.9 s to
    // wait, one closed after 2 s leaves none.
    const double shown = Clock::GameTime() - m_centredAt;
    if (shown < MIN_CELEBRATION_TIME) {
        co_await WaitSeconds { static_cast<float>(MIN_CELEBRATION_TIME - shown) };
    }
    SetBackground(false);
    const LevelManager* flow = LevelManager::I();
    const GameBroadManager* board = flow ? flow->m_boardManager.Get() : nullptr;
    // The flight is held back while coins are still being handed out; a missing manager, board or
    // handler skips the wait.
    while (board && board->m_coinHandler && !board->m_coinHandler->IsDone()) {
        co_await WaitFrame {};
    }
    co_await WaitSeconds { 0.1f };
    ShowOrderNumber(UserData::GetTargetNumber(), m_target.Get());
}

void UILevelClear::ShowOrderNumber(int, UITargetNumber* targetNumber)
{
    if (GameObject* holder = m_holder.Get()) {
        holder->GetTransform().localPosition = {};
        holder->GetTransform().localScale = Vector3::One();
    }
    GetGameObject().SetActive(true);
    m_target = targetNumber;
    StartRoutine(FlyToTarget());
}

Routine UILevelClear::FlyToTarget()
{
    float timer = 0;
    GameObject* holder = m_holder.Get();
    while (true) {
        timer += Clock::DeltaTime() * SPEED;
        // About 0.43 s (0.5 / 1.15) of rest before the flight.
        if (timer >= 0.5f) {
            const float a = Math::SmoothStep(timer - 0.5f);
            if (holder) {
                TileFlight::Place(*holder, m_target.Get(), a);
            }
            if (a >= 0.95f) {
                break;
            }
        }
        co_await WaitFrame {};
    }
    if (m_target) {
        m_target->StartAnim();
    }
    // Without this feature the object is switched off at once. Otherwise it stays active, and
    // IsShowing stays true, until both UIPPAdd and UIShowingIAd have closed.
    if (!QuillonPPCardHandler::IsPPEnabled()) {
        GetGameObject().SetActive(false);
        co_return;
    }
    co_await WaitEndOfFrame {};
    UIPPAdd::ShowPPUI(QuillonPPCardHandler::PassLevel);
    co_await WaitEndOfFrame {};
    while (UIPPAdd::IsEnabled() || UIShowingIAd::IsEnabled()) {
        co_await WaitFrame {};
    }
    GetGameObject().SetActive(false);
}
