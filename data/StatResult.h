#pragma once
#include <utility>

// One entry of a StatFunc: the value a draw returns and how its weight drifts.
template<typename T>
class StatResult {
public:
    StatResult() = default;
    explicit StatResult(T value) : m_value(std::move(value)) { }

    // Sets every field but the invalid flag.
    void Set(T value, float fWeight, float fWeightEnd, float fMinTime, float fMaxTime, int nMinTest, int nMaxTest)
    {
        m_value = std::move(value);
        m_fWeight = fWeight;
        m_fWeightEnd = fWeightEnd;
        m_fMinTime = fMinTime;
        m_fMaxTime = fMaxTime;
        m_nMinTest = nMinTest;
        m_nMaxTest = nMaxTest;
    }

    T m_value {};
    float m_fWeight { 1 };    // weight at the start of a drift
    float m_fWeightEnd { 1 }; // weight at the end of a drift
    float m_fMinTime { 0 };   // drift window in time units (one second is 10)
    float m_fMaxTime { 0 };
    int m_nMinTest { 0 }; // drift window in draws since the entry was last chosen
    int m_nMaxTest { 0 };
    bool m_bInvalidResult { false }; // excluded from draws
};
