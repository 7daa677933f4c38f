/*
 * Picks entries at random in proportion to their weights, and can let a weight drift while its
 * entry goes unchosen. TestStat finds the weights, scales a random number by their sum and
 * subtracts weight after weight until the number is used up. A draw also changes what the next one
 * sees: the chosen entry gets a new time stamp and a draw count of 0. The three parallel vectors
 * must stay equally long, which AddResult and Clear ensure.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

#include "data/StatResult.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Random.h"

enum class STAT_TYPE : int32_t {
    STAT_NORMAL = 0, // fixed weights
    STAT_TIME = 1,   // weights drift with the time since an entry was last chosen
    STAT_TEST = 2,   // weights drift with the number of draws since then
    STAT_COMBO = 3,  // both
};

// Curves that turn progress through a drift window (0 to 1) into the share of the end weight.
// Halfway through, linear and smooth give 0.5, inverse cosine about 0.29 and sine about 0.71.
enum class STAT_FUNC : int32_t {
    FUNC_LINEAR = 0,
    FUNC_SMOOTH = 1,
    FUNC_INV_COS = 2,
    FUNC_SIN = 3,
};

// A weighted random chooser over StatResult entries. m_results, m_ts (the clock reading, in 100-ns
// ticks, when each entry was added or last chosen) and m_sc (draws since then) run in parallel.
template<typename T>
class StatFunc {
public:
    // Clock ticks are 100 ns, so one second counts as 10 time units.
    static constexpr double TIME_UNITS_PER_TICK = 0.000001;

    void SetType(STAT_TYPE type) { m_nType = type; }
    void SetTimeInterpolationFunction(STAT_FUNC func) { m_nTimeInterpolation = func; }
    void SetStepsInterpolationFunction(STAT_FUNC func) { m_nStepsInterpolation = func; }

    void AddResult(StatResult<T> res)
    {
        m_results.push_back(std::move(res));
        m_ts.push_back(Clock::Now().Ticks());
        m_sc.push_back(0);
    }
    void Clear()
    {
        m_results.clear();
        m_ts.clear();
        m_sc.clear();
    }
    int GetResultCount() const { return static_cast<int>(m_results.size()); }
    // The pointer leads into m_results, so a later AddResult may reallocate the vector and leave
    // it dangling.
    StatResult<T>* GetResult(int nIndex)
    {
        return nIndex >= 0 && nIndex < GetResultCount() ? &m_results[static_cast<size_t>(nIndex)] : nullptr;
    }

    static float Interpolate(STAT_FUNC func, float e)
    {
        switch (func) {
        case STAT_FUNC::FUNC_SMOOTH: {
            float c = e < 0 ? 0 : (e > 1 ? 1 : e);
            return 3 * c * c - 2 * c * c * c;
        }
        case STAT_FUNC::FUNC_INV_COS: return 1 - std::cos(e * 3.14159265358979f / 2);
        case STAT_FUNC::FUNC_SIN: return std::sin(e * 3.14159265358979f / 2);
        case STAT_FUNC::FUNC_LINEAR:
        default: return e;
        }
    }

    // The weight entry nIndex would have in a draw made at `nowTicks` (types other than STAT_NORMAL).
    float GetEffectiveWeight(int nIndex, int64_t nowTicks) const
    {
        const StatResult<T>& r = m_results[static_cast<size_t>(nIndex)];
        bool valid = !r.m_bInvalidResult;
        float w = valid ? r.m_fWeight : 0.f;
        // An entry stamped later than nowTicks, as after the clock was set back, skips the time
        // drift and keeps its start weight.
        if ((m_nType == STAT_TYPE::STAT_TIME || m_nType == STAT_TYPE::STAT_COMBO) && valid
            && m_ts[static_cast<size_t>(nIndex)] <= nowTicks) {
            // Three seconds are 30,000,000 ticks, which gives d = 30.
            float d = static_cast<float>(static_cast<double>(nowTicks - m_ts[static_cast<size_t>(nIndex)]) * TIME_UNITS_PER_TICK);
            // Testing the end of the window first also protects the division below: it is reached
            // only when d lies between the two limits, so they differ. With the default window of
            // 0 to 0 the end weight applies at once.
            if (d >= r.m_fMaxTime) {
                w = r.m_fWeightEnd;
            } else if (d >= r.m_fMinTime) {
                w = Blend(r, Interpolate(m_nTimeInterpolation, (d - r.m_fMinTime) / (r.m_fMaxTime - r.m_fMinTime)));
            }
        }
        // For STAT_COMBO, w already holds the result of the time drift here; for STAT_TEST it is
        // still the start weight.
        if ((m_nType == STAT_TYPE::STAT_TEST || m_nType == STAT_TYPE::STAT_COMBO) && valid) {
            int n = m_sc[static_cast<size_t>(nIndex)];
            if (n >= r.m_nMaxTest) {
                w = r.m_fWeightEnd;
            } else if (n >= r.m_nMinTest) {
                float e = static_cast<float>(n - r.m_nMinTest) / static_cast<float>(r.m_nMaxTest - r.m_nMinTest);
                float blended = Blend(r, Interpolate(m_nStepsInterpolation, e));
                // Keeps whichever drift has moved further towards the end weight. With start 1 and
                // end 5, a time result of 4 beats a step blend of 3; with a falling weight the
                // smaller one wins.
                w = r.m_fWeightEnd > r.m_fWeight ? std::fmax(blended, w) : std::fmin(blended, w);
            }
        }
        return w;
    }

    // Draws an entry; nullptr when there are none. When no entry qualifies, the last one is taken.
    StatResult<T>* TestStat()
    {
        if (m_results.empty()) {
            return nullptr;
        }
        // One clock reading serves the whole draw, so the entries are weighed at the same moment
        // and the chosen one is stamped with it.
        const int64_t now = Clock::Now().Ticks();
        const size_t count = m_results.size();
        int chosen = -1;
        if (m_nType == STAT_TYPE::STAT_NORMAL) {
            float sum = 0;
            for (size_t i = 0; i < count; ++i) {
                if (!m_results[i].m_bInvalidResult) {
                    sum += m_results[i].m_fWeight;
                    ++m_sc[i];
                }
            }
            // With weights 1 and 3 the sum is 4. A random value of 0.5 gives r = 2; the first
            // entry leaves 1, the second leaves -2 and is chosen.
            float r = sum * Random::Value();
            for (size_t i = 0; i < count && chosen < 0; ++i) {
                const StatResult<T>& entry = m_results[i];
                if (entry.m_bInvalidResult) {
                    continue;
                }
                r -= entry.m_fWeight;
                // The weight test matters when the random value is 0: r is then 0 from the start,
                // and an entry of weight 0 would otherwise be taken.
                if (entry.m_fWeight > 0 && r <= 0) {
                    chosen = static_cast<int>(i);
                }
            }
        } else {
            m_weights.resize(count);
            float sum = 0;
            for (size_t i = 0; i < count; ++i) {
                // The weight is read before the count goes up, so it reflects earlier draws only.
                // An invalid entry gets weight 0 and cannot be picked in the walk below.
                m_weights[i] = GetEffectiveWeight(static_cast<int>(i), now);
                ++m_sc[i];
                sum += m_weights[i];
            }
            float r = sum * Random::Value();
            for (size_t i = 0; i < count && chosen < 0; ++i) {
                r -= m_weights[i];
                if (m_weights[i] > 0 && r <= 0) {
                    chosen = static_cast<int>(i);
                }
            }
        }
        // Besides weights that are all 0, rounding in the subtractions can leave r just above 0
        // after the last entry.
        if (chosen < 0) {
            chosen = static_cast<int>(count) - 1;
        }
        m_ts[static_cast<size_t>(chosen)] = now;
        m_sc[static_cast<size_t>(chosen)] = 0;
        return &m_results[static_cast<size_t>(chosen)];
    }

    STAT_TYPE m_nType { STAT_TYPE::STAT_NORMAL };
    STAT_FUNC m_nTimeInterpolation { STAT_FUNC::FUNC_LINEAR };
    STAT_FUNC m_nStepsInterpolation { STAT_FUNC::FUNC_LINEAR };
    std::vector<StatResult<T>> m_results;
    std::vector<int64_t> m_ts;
    std::vector<int> m_sc;

private:
    // Linear mix: b = 0 gives the start weight, b = 1 the end weight.
    static float Blend(const StatResult<T>& r, float b) { return r.m_fWeight * (1 - b) + r.m_fWeightEnd * b; }

    std::vector<float> m_weights; // scratch for one draw
};
