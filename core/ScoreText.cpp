/*
 * Polls the stored score each frame and moves the shown one towards it; a step redraws the text
 * and restarts the holder's bounce.
 */
#include "core/ScoreText.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Math.h"
#include "core/UserData.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/GameObject.h"
#include "platform/ui/RichText.h"

void ScoreText::Update()
{
    const int stored = UserData::GetScore();
    if (m_score != stored && Clock::GameTime() - m_timeSinceUpdated >= STEP_INTERVAL - 1e-6) {
        if (m_score == -1) {
            m_score = stored;
        } else {
            // Adds a fifth of the gap, at least 1: from 0 towards 100 it shows 20, then 36. When
            // the stored score is lower, the step is 1 and the clamp below jumps straight down to
            // it.
            m_score += std::max(1, (stored - m_score) / 5);
            if (m_score > stored) {
                m_score = stored;
            }
        }
        if (m_text) {
            m_text->SetText(std::to_string(m_score));
        }
        m_timeSinceUpdated = Clock::GameTime();
        m_timer = 0;
    }
    if (m_timer < 0) {
        return;
    }
    m_timer += 5 * Clock::DeltaTime();
    float offset = 0;
    // The bounce lasts 0.2 seconds; -1 marks it as over, after one last write of offset 0.
    if (m_timer >= 1) {
        m_timer = -1;
    } else {
        offset = BOUNCE_HEIGHT * std::sin(Math::SmoothStep(m_timer) * Mathf::PI);
    }
    if (GameObject* holder = m_holder.Get()) {
        holder->GetTransform().localPosition.y = offset;
    }
}
