#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class RichText;

// The score label: rolls up towards the stored score in shrinking steps and bounces on each step.
class ScoreText : public Component {
public:
    static constexpr float STEP_INTERVAL = 0.035f;
    static constexpr float BOUNCE_HEIGHT = 12.5f;

    int GetShownScore() const { return m_score; }

    Handle<RichText> m_text;
    Handle<GameObject> m_holder;

protected:
    void Update() override;

private:
    int m_score { -1 };
    float m_timer { -1 };
    double m_timeSinceUpdated { -1e9 };
};
