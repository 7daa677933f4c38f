/*
 * Shows a number on the order tile, lets it rest, then moves it a little further each frame in
 * Update. The display takes over the number only on landing, after which the object switches
 * itself off.
 */
#include "core/UIOrder.h"

#include "core/Math.h"
#include "core/Tile.h"
#include "core/TileFlight.h"
#include "core/UITargetNumber.h"
#include "platform/runtime/Clock.h"

void UIOrder::ShowOrderNumber(int number, UITargetNumber* targetNumber)
{
    if (GameObject* holder = m_holder.Get()) {
        holder->GetTransform().localPosition = {};
        holder->GetTransform().localScale = Vector3::One();
    }
    if (m_orderTile) {
        m_orderTile->SetNumber(number);
    }
    GetGameObject().SetActive(true);
    m_target = targetNumber;
    // Counts from -0.5 up to 1.15 at 1.15 per second, a rest of about 1.43 s.
    m_timer = -0.5f;
}

void UIOrder::Update()
{
    m_timer += Clock::DeltaTime() * SPEED;
    if (m_timer < SPEED) {
        return;
    }
    const float a = Math::SmoothStep(m_timer - SPEED);
    if (GameObject* holder = m_holder.Get()) {
        TileFlight::Place(*holder, m_target.Get(), a);
    }
    if (a >= 0.95f) {
        if (m_target && m_orderTile) {
            m_target->SetNumberNumber(m_orderTile->GetNumber());
        }
        GetGameObject().SetActive(false);
    }
}
