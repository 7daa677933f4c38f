/*
 * Compares the stored coins with the shown ones every frame, rewrites the label on a difference
 * and starts a bounce of the holder. m_timer runs the bounce from 0 to 1, and a negative value
 * means idle.
 */
#include "core/CoinText.h"

#include <cmath>
#include <string>

#include "core/Math.h"
#include "core/ScoreText.h"
#include "core/UserData.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RichText.h"

void CoinText::Start()
{
    if (GameObject* holder = m_holder.Get()) {
        m_orgLocalPos = holder->GetTransform().localPosition.XY();
    }
}

void CoinText::Update()
{
    const int stored = UserData::GetCoins();
    // m_coins starts at -1, so a stored count of 0 also differs at first and fills the label.
    if (m_coins != stored) {
        m_coins = stored;
        if (m_text) {
            m_text->SetText(std::to_string(m_coins));
        }
        m_timer = 0;
    }
    GameObject* holder = m_holder.Get();
    if (!holder || m_timer < 0) {
        return;
    }
    // Progress grows by 5 per second, so a bounce takes about 0.2 s.
    m_timer += 5 * Clock::DeltaTime();
    float offset = 0;
    if (m_timer >= 1) {
        m_timer = -1;
    } else {
        offset = ScoreText::BOUNCE_HEIGHT * std::sin(Math::SmoothStep(m_timer) * Mathf::PI);
    }
    holder->GetTransform().localPosition = { m_orgLocalPos.x, offset, 0 };
}
