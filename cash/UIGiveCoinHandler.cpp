/*
 * Splits a coin reward over flying icons and books each share when Step reports its landing. Book
 * takes its sign from m_minus, which is therefore set before anything of the new reward is booked.
 */
#include "cash/UIGiveCoinHandler.h"

#include <algorithm>

#include "cash/UIDiamond.h"
#include "core/UserData.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"

void UIGiveCoinHandler::Book(int coins) const
{
    if (m_minus) {
        UserData::RemoveCoins(coins);
    } else {
        UserData::AddCoins(coins);
    }
}

int UIGiveCoinHandler::GiveDiamonds(Vector3 pos, int number, bool minus)
{
    if (number <= 0) {
        return 0;
    }
    m_minus = minus;
    const int spawned = m_flight.m_diamondWorldMarker ? m_flight.Give(pos, number) : 0;
    // With nothing in the air to carry the shares, the whole amount is booked now. The answer is
    // still capped like a real flight: 500 coins answer 200.
    if (spawned == 0) {
        Book(number);
        return std::min(number, MAX_COINS);
    }
    return spawned;
}

void UIGiveCoinHandler::Update()
{
    for (const int coins : m_flight.Step(Clock::DeltaTime())) {
        Book(coins);
    }
}

void UIGiveCoinHandler::OnDisable()
{
    // Icons still out when the flight stops (a scene change) are booked, not lost.
    for (Handle<UIDiamond>& icon : m_flight.m_inFlight) {
        if (UIDiamond* d = icon.Get()) {
            Book(d->GetCoins());
            d->GetGameObject().SetActive(false);
            m_flight.m_pool.push_back(icon);
        }
    }
    // Emptied after booking, so a later Step cannot book the same shares again.
    m_flight.m_inFlight.clear();
}
