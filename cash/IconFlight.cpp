/*
 * Splits an amount over a limited number of flying icons and reports each icon's part when it
 * lands. Give launches icons from a pool or a template, and Step, run once per frame, collects the
 * arrivals and returns their amounts for the caller to use. Landed icons are deactivated and go
 * back to the pool for a later Give.
 */
#include "cash/IconFlight.h"

#include <algorithm>

#include "cash/UIDiamond.h"
#include "core/CombineEffect.h"
#include "platform/device/Haptics.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Random.h"

namespace {

// Seconds between two light haptic ticks of arriving icons.
constexpr float TAPTIC_INTERVAL = 0.075f;

} // namespace

// The last icon takes whatever the earlier ones left, so the shares of a full launch add up to
// number. Were MAX_ICONS 10, an amount of 25 would give nine icons 2 each and the last 25 - 18 =
// 7.
int IconFlight::Share(int number, int count, int i, int sum)
{
    if (i == count - 1) {
        return number - sum;
    }
    return number < MAX_ICONS ? 1 : number / MAX_ICONS;
}

UIDiamond* IconFlight::TakeIcon()
{
    GameObject* marker = m_diamondWorldMarker.Get();
    if (!marker) {
        return nullptr;
    }
    // Pooled icons may have been destroyed meanwhile; their handles are dropped until a live one
    // turns up.
    while (!m_pool.empty()) {
        Handle<UIDiamond> icon = m_pool.front();
        m_pool.erase(m_pool.begin());
        if (UIDiamond* d = icon.Get()) {
            d->GetTransform().SetParent(&marker->GetTransform());
            d->GetGameObject().SetActive(true);
            return d;
        }
    }
    if (!m_template.IsValid()) {
        return nullptr;
    }
    GameObject* copy = m_template.Instantiate(&marker->GetTransform());
    return copy ? copy->GetComponent<UIDiamond>() : nullptr;
}

int IconFlight::Give(Vector3 pos, int number)
{
    if (number <= 0) {
        return 0;
    }
    const int count = std::min(number, MAX_ICONS);
    int sum = 0;
    int spawned = 0;
    for (int i = 0; i < count; ++i) {
        UIDiamond* icon = TakeIcon();
        if (!icon) {
            break;
        }
        icon->GetTransform().SetPosition(pos);
        const int share = Share(number, count, i, sum);
        icon->Collect(share, Random::Value() * 0.35f);
        m_inFlight.emplace_back(icon);
        sum += share;
        ++spawned;
    }
    // Any value above TAPTIC_INTERVAL works here: it lets the first arrival tick at once.
    m_tapticCount = 1;
    return spawned;
}

std::vector<int> IconFlight::Step(float dt)
{
    std::vector<int> arrived;
    // Walking backwards keeps the indices still to be visited valid when an entry is erased.
    for (size_t k = m_inFlight.size(); k-- > 0;) {
        UIDiamond* icon = m_inFlight[k].Get();
        if (!icon) {
            m_inFlight.erase(m_inFlight.begin() + static_cast<std::ptrdiff_t>(k));
            continue;
        }
        if (!icon->OnUpdate()) {
            continue;
        }
        icon->GetGameObject().SetActive(false);
        m_pool.push_back(m_inFlight[k]);
        m_inFlight.erase(m_inFlight.begin() + static_cast<std::ptrdiff_t>(k));
        arrived.push_back(icon->GetCoins());
        // dt is added only after the loop, so several icons landing in one Step give at most one
        // tick.
        if (m_tapticCount > TAPTIC_INTERVAL) {
            Haptics::Light();
            m_tapticCount = 0;
        }
    }
    if (!arrived.empty()) {
        if (CombineEffect* effect = m_effect.Get()) {
            // Stopping first restarts an effect that is still playing, once per Step however many
            // icons landed.
            effect->Stop(true);
            effect->Play();
        }
    }
    m_tapticCount += dt;
    return arrived;
}
