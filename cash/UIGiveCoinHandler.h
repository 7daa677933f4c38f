#pragma once
#include "cash/IconFlight.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector.h"

// Flies coins to the coin counter; each icon's share is booked as it lands, so the balance rises
// icon by icon. A flight with `minus` takes the coins away instead. Without a marker to fly to the
// coins are booked at once, so a collected pickup is never lost.
class UIGiveCoinHandler : public Component {
public:
    static constexpr int MAX_COINS = IconFlight::MAX_ICONS;

    // Answers the number of icons spawned.
    int GiveDiamonds(Vector3 pos, int number, bool minus);
    bool IsDone() const { return m_flight.IsDone(); }
    int GetCount() const { return m_flight.GetCount(); }

    IconFlight m_flight;
    bool m_minus { false };

protected:
    void Update() override;
    void OnDisable() override;

private:
    void Book(int coins) const;
};
