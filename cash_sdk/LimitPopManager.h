#pragma once
#include <optional>
#include <string>

// A rule that can hold back every offer, whatever the event.
class LimitPopManager {
public:
    virtual ~LimitPopManager() = default;
    // The refusal reason, or none when the limit allows an offer.
    virtual std::optional<std::string> CanShow() = 0;
};
