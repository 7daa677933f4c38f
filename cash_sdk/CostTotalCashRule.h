#pragma once
#include <optional>
#include <string>
#include <vector>

#include "cash_sdk/CashRuleManager.h"
#include "cash_sdk/CostTotalParam.h"

// "cost_total": the balance picks a tier, the tier gives the reward range.
class CostTotalCashRule final : public CashRuleManager {
public:
    // Tiers that do not read as three numbers are logged and left out.
    explicit CostTotalCashRule(const std::vector<std::string>& rules);

    std::optional<ValueLimit> GetNextValueLimit() override;

    // "min,low,high" in dollars, each read as a float and scaled to cents in single precision, as
    // the service's figures have always been read (0.53 gives 52 cents).
    static std::optional<CostTotalParam> ParseTier(const std::string& text, std::string& error);
    // One dollar figure to cents the same way; none when it is no number or does not fit 32 bits.
    static std::optional<int32_t> DollarsToCents(std::string_view text);

    std::vector<CostTotalParam> param;
};
