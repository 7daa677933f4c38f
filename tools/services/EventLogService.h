#pragma once
#include "tools/services/ServiceAnswer.h"

#include <cstdint>

namespace httplib {
struct Request;
}
class ServiceState;

// The event log endpoint (POST /logstores/sdklog/track): checks the "x-log-" headers and the batch,
// then stores each record.
class EventLogService {
public:
    static constexpr const char* API_VERSION = "0.6.0";

    static ServiceAnswer Track(const httplib::Request& request, int64_t requestId, ServiceState& state);
};
