/*
 * Keeps one process-wide list of enabled raycasters: enabling appends without duplicates,
 * disabling erases, and the subclass hook runs after the list has changed, so it sees the new
 * state.
 */
#include "platform/ui/BaseRaycaster.h"

#include <algorithm>

namespace {
std::vector<BaseRaycaster*>& Enabled()
{
    static std::vector<BaseRaycaster*> raycasters;
    return raycasters;
}
} // namespace

const std::vector<BaseRaycaster*>& BaseRaycaster::All() { return Enabled(); }

void BaseRaycaster::OnEnable()
{
    auto& list = Enabled();
    if (std::find(list.begin(), list.end(), this) == list.end()) {
        list.push_back(this);
    }
    OnRaycasterEnable();
}

void BaseRaycaster::OnDisable()
{
    std::erase(Enabled(), this);
    OnRaycasterDisable();
}
