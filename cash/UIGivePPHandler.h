#pragma once
#include "cash/IconFlight.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Vector.h"

// The flight of cash icons from a reward to the balance. The shares carried by the icons do not
// change the balance: it was already granted when the reward was collected.
class UIGivePPHandler : public Component {
public:
    static constexpr int MAX_PP = IconFlight::MAX_ICONS;

    int GiveDiamonds(Vector3 pos, int number, bool minus);
    bool IsDone() const { return m_flight.IsDone(); }
    int GetCount() const { return m_flight.GetCount(); }

    IconFlight m_flight;

protected:
    void Update() override;
};
