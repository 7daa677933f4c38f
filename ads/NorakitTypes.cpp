/*
 * Turns loading states and ad callback data into text for event records. Numbers go through
 * std::to_string or a stream, since the parameter map holds only strings.
 */
#include "ads/NorakitTypes.h"

#include <sstream>

const char* LoadingStatusName(LoadingStatus status)
{
    switch (status) {
    case LoadingStatus::LOADING: return "LOADING";
    case LoadingStatus::SUCCESS: return "SUCCESS";
    case LoadingStatus::FAILED: return "FAILED";
    case LoadingStatus::UNKNOW: return "UNKNOW";
    }
    // Reached only by a value outside the four enumerators, such as a cast integer.
    return "UNKNOW";
}

namespace {

std::string Number(double value)
{
    // A default stream keeps six significant digits: 0.0123456789 becomes 0.0123457, and 1234567
    // becomes 1.23457e+06.
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

std::map<std::string, std::string> CallbackInfoParams(const AdCallbackInfo& info)
{
    return {
        { "network_firm_id", std::to_string(info.networkFirmId) },
        { "adsource_id", info.adsourceId },
        { "adsource_index", std::to_string(info.adsourceIndex) },
        { "adsource_price", Number(info.adsourcePrice) },
        { "adsource_isheaderbidding", std::to_string(info.isHeaderBidding) },
        { "publisher_revenue", Number(info.publisherRevenue) },
        { "network_type", info.networkType },
        { "network_placement_id", info.networkPlacementId },
    };
}
