/*
 * Turns tier texts into cents once, at construction, and on each request maps the stored balance
 * to the range of one tier. The tiers keep the order they came in and are not sorted, so the pick
 * relies on ascending minimums. A text that fails to parse is left out, and the tier before it
 * then reaches up to the next one that was kept.
 */
#include "cash_sdk/CostTotalCashRule.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "cash_sdk/QoAchievementManager.h"
#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoStore.h"

CostTotalCashRule::CostTotalCashRule(const std::vector<std::string>& rules)
{
    for (const std::string& text : rules) {
        std::string error;
        if (std::optional<CostTotalParam> tier = ParseTier(text, error)) {
            param.push_back(*tier);
        } else {
            QoBase::Log("parse the cash rule with exception:" + error);
        }
    }
}

std::optional<int32_t> CostTotalCashRule::DollarsToCents(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    // from_chars reads a minus sign but refuses a leading plus, so one plus is removed first.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    float dollars = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), dollars, std::chars_format::general);
    // The end check refuses trailing text: "1.5x" stops at the x and gives none.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // Single precision on purpose: the product is rounded to float before it is truncated.
    const float cents = dollars * 100.0f;
    // from_chars also reads "inf" and "nan", and casting a float outside the 32-bit range is
    // undefined, so both are refused before the cast.
    if (!std::isfinite(cents) || cents >= 2147483648.0f || cents <= -2147483649.0f) {
        return std::nullopt;
    }
    return static_cast<int32_t>(cents);
}

std::optional<CostTotalParam> CostTotalCashRule::ParseTier(const std::string& text, std::string& error)
{
    std::vector<std::string_view> parts;
    std::string_view rest = text;
    // Empty parts are kept, so "1,,3" has three parts and fails on the middle one, while "1,2,3,"
    // has four and fails the count.
    for (;;) {
        const size_t comma = rest.find(',');
        parts.push_back(rest.substr(0, comma));
        if (comma == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(comma + 1);
    }
    if (parts.size() != 3) {
        error = "\"" + text + "\" does not hold three numbers";
        return std::nullopt;
    }
    std::optional<int32_t> values[3];
    for (int i = 0; i < 3; ++i) {
        values[i] = DollarsToCents(parts[i]);
        if (!values[i]) {
            error = "\"" + text + "\": \"" + std::string(parts[i]) + "\" is not a number of dollars";
            return std::nullopt;
        }
    }
    return CostTotalParam { *values[0], *values[1], *values[2] };
}

std::optional<ValueLimit> CostTotalCashRule::GetNextValueLimit()
{
    if (param.empty()) {
        return std::nullopt;
    }
    const int32_t cash = QoStore::GetInt(QoAchievementManager::CASH_AMOUNT, 0);
    size_t pick = param.size() - 1;
    for (size_t i = 0; i < param.size(); ++i) {
        // Each tier ends where the next begins. With minimums 0, 1000 and 5000, a balance of 1000
        // is not below 1000 but is below 5000, so the second tier is picked. The first tier's own
        // minimum is never compared, so a lower balance gets that tier too.
        const int32_t next = i + 1 < param.size() ? param[i + 1].minAmount : std::numeric_limits<int32_t>::max();
        if (cash < next) {
            pick = i;
            break;
        }
    }
    const CostTotalParam& tier = param[pick];
    QoBase::Log("pick CostTotalCashRule params amount:" + std::to_string(tier.minAmount) + "[" + std::to_string(tier.randMin) + ","
        + std::to_string(tier.randMax) + "]");
    return ValueLimit { tier.randMin, tier.randMax };
}
