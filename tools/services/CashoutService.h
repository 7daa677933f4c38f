#pragma once
#include <cstddef>

#include "tools/services/ServiceAnswer.h"

namespace httplib {
struct Request;
}
class ServiceState;

// The cash-out service's endpoints: the configuration, the redeem review and the clock.
class CashoutService {
public:
    // Refusal codes of the redeem review ("state"."code"); 0 accepts.
    static constexpr int REVIEW_CLOSED = 1000;
    static constexpr int REVIEW_UNKNOWN_ITEM = 1001;
    static constexpr int REVIEW_VALUE_MISMATCH = 1002;
    static constexpr int REVIEW_AMOUNT_TOO_LOW = 1003;
    static constexpr int REVIEW_PENDING = 1004;

    // POST /v1/rule/get: the configuration answer, for a signed and well-formed request.
    static ServiceAnswer RuleGet(const httplib::Request& request, ServiceState& state);
    // A redeem request may carry this header; a request repeated with the same key (and body) gets
    // the first answer again instead of being reviewed a second time.
    static constexpr const char* IDEMPOTENCY_HEADER = "Idempotency-Key";
    static constexpr size_t MAX_IDEMPOTENCY_KEY_BYTES = 128;

    // POST /v1/cash/review: stores an acceptable redeem request and answers its review id.
    static ServiceAnswer Review(const httplib::Request& request, ServiceState& state);
    // GET /timestamp: {"timestamp": milliseconds since 1970}.
    static ServiceAnswer Timestamp(const httplib::Request& request, ServiceState& state);

    // The review itself, once the signature is checked and no earlier answer applies.
    static ServiceAnswer ReviewOnce(const httplib::Request& request, ServiceState& state);

    // {"state":{"code":code,"msg":message}}
    static std::string StateBody(int code, const std::string& message);
};
