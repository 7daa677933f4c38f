/*
 * Keeps a current value between two bounds. Add and Minus change the value and then clamp it,
 * while Init, FloorValue and operator+ store or return what they compute without a clamp.
 */
#include "data/EntityStat.h"

#include <cmath>
#include <limits>

#include "platform/runtime/Random.h"

namespace {
// The smallest positive float, the tolerance the reach tests use.
constexpr float EPSILON = std::numeric_limits<float>::denorm_min();
} // namespace

void EntityStat::Init(float fMin, float fMax, float fCurr)
{
    m_fMinValue = fMin;
    m_fMaxValue = fMax;
    m_fCurrValue = fCurr;
}

void EntityStat::Clamp()
{
    // The maximum is tested last, so it wins when the bounds are crossed: minimum 5, maximum 3 and
    // current 4 give 5, then 3.
    if (m_fCurrValue < m_fMinValue) {
        m_fCurrValue = m_fMinValue;
    }
    if (m_fCurrValue > m_fMaxValue) {
        m_fCurrValue = m_fMaxValue;
    }
}

void EntityStat::Add(float fValue)
{
    m_fCurrValue += fValue;
    Clamp();
}

void EntityStat::Minus(float fValue)
{
    m_fCurrValue -= fValue;
    Clamp();
}

void EntityStat::FloorValue()
{
    m_fMinValue = std::floor(m_fMinValue);
    m_fMaxValue = std::floor(m_fMaxValue);
    m_fCurrValue = std::floor(m_fCurrValue);
}

// Subtracting EPSILON leaves a maximum such as 10 unchanged, so 9.999 has not reached it.
bool EntityStat::IsReachMax() const { return m_fCurrValue >= m_fMaxValue - EPSILON; }

bool EntityStat::IsReachMin() const { return m_fCurrValue <= m_fMinValue + EPSILON && m_fCurrValue <= 0; }

float EntityStat::RandomValue() const { return m_fMinValue + (m_fMaxValue - m_fMinValue) * Random::Value(); }

EntityStat EntityStat::operator+(const EntityStat& other) const
{
    return { m_fMinValue + other.m_fMinValue, m_fMaxValue + other.m_fMaxValue, m_fCurrValue + other.m_fCurrValue };
}
