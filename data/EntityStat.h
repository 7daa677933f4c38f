#pragma once

// A bounded value: minimum, maximum and current.
class EntityStat {
public:
    EntityStat() = default;
    EntityStat(float fMin, float fMax, float fCurr) : m_fMinValue(fMin), m_fMaxValue(fMax), m_fCurrValue(fCurr) { }

    void Init(float fMin, float fMax, float fCurr);
    // Current = maximum × fPercent (not clamped).
    void Reset(float fPercent) { m_fCurrValue = m_fMaxValue * fPercent; }
    void Clamp();
    void Add(float fValue);
    void Minus(float fValue);
    // All three fields to the next whole number not above them.
    void FloorValue();
    bool IsReachMax() const;
    // At the minimum and not above zero: a stat whose minimum and current are both 5 has not reached it.
    bool IsReachMin() const;
    // Uniform in [minimum, maximum], from the program's generator.
    float RandomValue() const;

    EntityStat operator+(const EntityStat& other) const;

    float m_fMinValue { 0 };
    float m_fMaxValue { 0 };
    float m_fCurrValue { 0 };
};
