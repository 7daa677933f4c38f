/*
 * Maps enum values to constant names through switches without a default, so compiler warnings can
 * point out an enumerator left unlisted.
 */
#include "cash_sdk/PopRule.h"
#include "cash_sdk/QoStatus.h"

const char* QoStatusName(QoStatus status)
{
    switch (status) {
    case QoStatus::NOT_INIT: return "NOT_INIT";
    case QoStatus::INITING: return "INITING";
    case QoStatus::QO_OPEN: return "QO_OPEN";
    case QoStatus::QO_CLOSE: return "QO_CLOSE";
    }
    return "NOT_INIT";
}

const char* PopStyleName(PopStyle style)
{
    switch (style) {
    case PopStyle::levitate: return "levitate";
    case PopStyle::flying: return "flying";
    case PopStyle::direct: return "direct";
    }
    // Reached by a value outside the cases, such as static_cast<PopStyle>(99), which reads as
    // "direct".
    return "direct";
}

const char* PickConditionName(PickCondition condition)
{
    switch (condition) {
    case PickCondition::ad: return "ad";
    case PickCondition::direct: return "direct";
    case PickCondition::doubleRule: return "doubleRule";
    }
    return "ad";
}
