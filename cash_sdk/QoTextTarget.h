#pragma once
#include <string>

// A text label the SDK's texts can be written to; the UI layer adapts its labels to it.
class QoTextTarget {
public:
    virtual ~QoTextTarget() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string GetText() const = 0;
};
