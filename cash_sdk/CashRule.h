#pragma once
#include <string>
#include <vector>

// The rule that turns the balance into a reward range; "cost_total" tiers are "min,low,high" in dollars.
struct CashRule {
    std::string name;
    std::vector<std::string> rules;
};
