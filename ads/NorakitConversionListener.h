#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "ads/NorakitTypes.h"
#include "platform/runtime/Component.h"

// The object the attribution layer calls back ("InternalObject" under the SDK's object), and the
// reading of its conversion data.
class NorakitConversionListener final : public Component {
public:
    static constexpr const char* OBJECT_NAME = "InternalObject";

    // The conversion data as a text map: a JSON object whose strings are kept as they are, numbers
    // and booleans as their JSON text; other values are left out. None when it is not a JSON object.
    static std::optional<std::map<std::string, std::string>> ParseConversionData(std::string_view text);
    // "Non-organic": the network, campaign and ad group from "media_source", "campaign" and
    // "af_siteId"; anything else is "Organic" with an empty creative and no campaign or ad group.
    static AttributionInfo ToAttribution(const std::map<std::string, std::string>& data);
};
