#pragma once
#include <cstdint>
#include <string>

enum class PopStyle : int32_t {
    levitate = 0,
    flying = 1,
    direct = 2,
};

enum class PickCondition : int32_t {
    ad = 0,
    direct = 1,
    doubleRule = 2,
};

const char* PopStyleName(PopStyle style);
const char* PickConditionName(PickCondition condition);

// One pop rule as the service sends it; the rule objects read `param` and `coinNum` when they are built.
struct PopRule {
    std::string name;
    PopStyle style { PopStyle::direct };
    PickCondition pickCondition { PickCondition::ad };
    std::string param;
    std::string eventName;
    std::string coinRuleName;
    std::string coinNum;
};
