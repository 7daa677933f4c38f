/*
 * Accepts a batch of log records and stores them one by one in the database. The headers are
 * checked first, then the JSON, then the batch's structure, and the first failure ends the request
 * with status 400 and an error code. Storing begins only after all checks have passed, so a
 * refused batch leaves no records behind.
 */
#include "tools/services/EventLogService.h"

#include "tools/services/RequestChecks.h"
#include "tools/services/ServiceState.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

ServiceAnswer Refuse(const std::string& errorCode, const std::string& message)
{
    nlohmann::json body;
    body["errorCode"] = errorCode;
    body["errorMessage"] = message;
    return ServiceAnswer::Json(400, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), message);
}

} // namespace

ServiceAnswer EventLogService::Track(const httplib::Request& request, int64_t requestId, ServiceState& state)
{
    if (!request.has_header("x-log-apiversion"))
        return Refuse("MissingAPIVersion", "x-log-apiversion is missing");
    if (request.get_header_value("x-log-apiversion") != API_VERSION)
        return Refuse("InvalidAPIVersion", std::string("x-log-apiversion must be ") + API_VERSION);
    if (!request.has_header("x-log-bodyrawsize"))
        return Refuse("MissingBodyRawSize", "x-log-bodyrawsize is missing");
    // The size counts the bytes of the body as sent, not its characters.
    const std::string size = request.get_header_value("x-log-bodyrawsize");
    // Compared as text, so the header must be the plain decimal number: for a 12-byte body "12"
    // passes and "012" does not. A value that is no number needs no separate handling.
    if (size != std::to_string(request.body.size()))
        return Refuse("InvalidBodyRawSize", "x-log-bodyrawsize " + size + " differs from the body's " + std::to_string(request.body.size()) + " bytes");

    // The ordered type keeps each record's keys in the order sent, which carries over into the
    // stored text.
    const auto body = nlohmann::ordered_json::parse(request.body, nullptr, false);
    if (body.is_discarded())
        return Refuse("PostBodyInvalid", "the body is not JSON");
    if (const auto error = RequestChecks::CheckLogBatch(body))
        return Refuse("PostBodyInvalid", *error);

    // Records of one batch share the request id, which ties them to the request that brought them.
    for (const auto& record : body["__logs__"])
        state.Database().AddLogRecord(requestId, record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
    // Success sets no body; the number of records goes into the note.
    ServiceAnswer answer;
    answer.status = 200;
    answer.note = std::to_string(body["__logs__"].size()) + " records";
    return answer;
}
