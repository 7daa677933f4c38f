#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cash_sdk/CashRule.h"
#include "cash_sdk/PopRule.h"
#include "cash_sdk/QoItem.h"
#include "cash_sdk/QoJson.h"
#include "cash_sdk/TextMap.h"

// The configuration the cash-out service sends (and the cache file keeps a copy of).
class QoConfig {
public:
    // Reads a service answer. A non-zero state code gives a configuration with only `code` set; any
    // missing required key, wrong type or unparsable number gives none, so a half-read answer is never used.
    static std::optional<QoConfig> Parse(std::string_view text);
    // As Parse, with the reason when it gives none; for tools and tests.
    static std::optional<QoConfig> Parse(std::string_view text, std::string& error);

    bool IsOK() const { return code == 0; }
    // The item named "g" + i, else the first item; none only when there are no items at all.
    std::optional<QoItem> GetQoItemByIndex(int i) const;

    // The parsed record as JSON, for logs and tools.
    QoJson::Json ToJson() const;

    int64_t code { 0 };
    std::string configVersion;
    std::vector<QoItem> items;
    std::vector<PopRule> popRules;
    CashRule cashRule;
    TextMap textMap;
};
