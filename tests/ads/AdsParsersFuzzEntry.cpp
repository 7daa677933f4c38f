#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/NorakitConfig.h"
#include "ads/NorakitConversionListener.h"

// The fuzz entry point: any bytes as the SDK's configuration file and as the attribution's
// conversion data. What parses is used as the SDK would use it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (const auto config = NorakitConfig::Parse(text, 1080, error)) {
        (void)(config->bannerWidth + config->bannerHeight);
        (void)config->mediationAppid.size();
    }
    if (const auto conversion = NorakitConversionListener::ParseConversionData(text)) {
        const AttributionInfo info = NorakitConversionListener::ToAttribution(*conversion);
        (void)(info.network.size() + info.campaign.size());
    }
    return 0;
}
