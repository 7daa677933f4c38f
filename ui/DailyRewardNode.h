#pragma once
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

class CanvasGroup;
class RichText;

// One row of the sign-in cycle. SetDay(day) marks it from the cycle day reached: today's row is lit
// with its claim marker, earlier days carry a tick, later days stay dimmed.
class DailyRewardNode : public Component {
public:
    static constexpr float DIMMED_ALPHA = 0.5f;

    void SetDay(int day);

    int m_id { 0 };
    Handle<CanvasGroup> m_canvasGroup;
    Handle<RichText> m_dayText;
    Handle<GameObject> m_getButton;
    Handle<GameObject> m_tickIcon;
};
