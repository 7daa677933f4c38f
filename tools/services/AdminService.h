#pragma once
#include "tools/services/ServiceAnswer.h"

namespace httplib {
struct Request;
}
class ServiceState;

// Test controls, answered only to loopback peers: what was received, faults, the configuration
// answer, the clock, review outcomes and a reset.
class AdminService {
public:
    // GET /admin/requests[?path=P]: {"requests":[...],"reviews":[...],"log_records":[...],"faults":{...}}
    static ServiceAnswer Requests(const httplib::Request& request, ServiceState& state);
    // POST /admin/fault: {"endpoint":E, fault fields...} sets; {"endpoint":E,"clear":true} or {"clear_all":true} clears.
    static ServiceAnswer SetFault(const httplib::Request& request, ServiceState& state);
    // POST /admin/rules: the body becomes the configuration answer, served byte for byte.
    static ServiceAnswer SetRules(const httplib::Request& request, ServiceState& state);
    // POST /admin/clock: {"ms":N} fixes the clock, {"ms":null} lets it run.
    static ServiceAnswer SetClock(const httplib::Request& request, ServiceState& state);
    // POST /admin/review: {"review_id":ID,"status":"approved"|"rejected"} ends a pending review.
    static ServiceAnswer ResolveReview(const httplib::Request& request, ServiceState& state);
    // POST /admin/reset
    static ServiceAnswer Reset(const httplib::Request& request, ServiceState& state);
};
