/*
 * Turns test-control requests into calls on the shared ServiceState and reports the outcome as a
 * small JSON answer. A handler parses the body, checks its fields and only then touches the state,
 * so a refused request changes nothing. Refusals are status 400 with "ok": false and a reason, and
 * successful changes share one fixed answer. No data is kept here between calls; what one call
 * sets, another reads back through the state.
 */
#include "tools/services/AdminService.h"

#include "tools/services/ServiceState.h"
#include "tools/services/ServicesServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::json;

// Bytes that are not valid UTF-8 are replaced in the output; the default handler would throw, and
// recorded requests can hold any bytes.
std::string Dump(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Only a JSON true counts: 1 and "true" give false. The contains test must come first, because
// operator[] on a const object needs the key to exist.
bool IsTrue(const Json& body, const char* key)
{
    return body.contains(key) && body[key].is_boolean() && body[key].get<bool>();
}

ServiceAnswer Ok()
{
    return ServiceAnswer::Json(200, R"({"ok":true})");
}

ServiceAnswer Error(const std::string& message)
{
    Json body;
    body["ok"] = false;
    body["error"] = message;
    return ServiceAnswer::Json(400, Dump(body), message);
}

} // namespace

ServiceAnswer AdminService::Requests(const httplib::Request& request, ServiceState& state)
{
    Json body;
    body["requests"] = state.Database().Requests(request.has_param("path") ? request.get_param_value("path") : std::string());
    body["reviews"] = state.Database().Reviews();
    body["log_records"] = state.Database().LogRecords();
    body["faults"] = state.Faults();
    return ServiceAnswer::Json(200, Dump(body));
}

ServiceAnswer AdminService::SetFault(const httplib::Request& request, ServiceState& state)
{
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so ends in
    // the refusal below.
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object())
        return Error("the body must be a JSON object");
    // Tested before "endpoint" is read, so clearing everything needs no endpoint.
    if (IsTrue(body, "clear_all")) {
        state.ClearFaults();
        return Ok();
    }
    const std::string endpoint = body.contains("endpoint") && body["endpoint"].is_string() ? body["endpoint"].get<std::string>() : std::string();
    if (!ServicesServer::IsServiceEndpoint(endpoint))
        return Error("\"endpoint\" must name a service endpoint");
    if (IsTrue(body, "clear")) {
        state.ClearFault(endpoint);
        return Ok();
    }
    // Fault::FromJson looks up its own keys and ignores others, so a leftover "clear": false does
    // no harm.
    Json fields = body;
    fields.erase("endpoint");
    std::string error;
    auto fault = Fault::FromJson(fields, error);
    if (!fault)
        return Error(error);
    state.SetFault(endpoint, *fault);
    return Ok();
}

ServiceAnswer AdminService::SetRules(const httplib::Request& request, ServiceState& state)
{
    std::string error;
    if (!state.SetRulesText(request.body, error))
        return Error(error);
    return Ok();
}

ServiceAnswer AdminService::SetClock(const httplib::Request& request, ServiceState& state)
{
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("ms"))
        return Error("the body must be {\"ms\": milliseconds or null}");
    // Null has to be handled before the integer test, which would refuse it.
    if (body["ms"].is_null()) {
        state.SetClockMs(std::nullopt);
        return Ok();
    }
    // Zero is accepted. 1.5 is refused as a fraction, and an integer above the int64_t range turns
    // negative here and is refused too.
    if (!body["ms"].is_number_integer() || body["ms"].get<int64_t>() < 0)
        return Error("\"ms\" must be milliseconds since 1970 or null");
    state.SetClockMs(body["ms"].get<int64_t>());
    return Ok();
}

ServiceAnswer AdminService::ResolveReview(const httplib::Request& request, ServiceState& state)
{
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object() || !body.contains("review_id") || !body["review_id"].is_string())
        return Error("the body must be {\"review_id\": id, \"status\": \"approved\" or \"rejected\"}");
    const std::string status = body.contains("status") && body["status"].is_string() ? body["status"].get<std::string>() : std::string();
    if (status != "approved" && status != "rejected")
        return Error("\"status\" must be \"approved\" or \"rejected\"");
    // The check above leaves two possible values, so anything but "approved" is "rejected".
    const auto outcome = status == "approved" ? ServiceDatabase::ReviewStatus::Approved : ServiceDatabase::ReviewStatus::Rejected;
    if (!state.Database().ResolveReview(body["review_id"].get<std::string>(), outcome))
        return Error("no pending review with that id");
    return Ok();
}

ServiceAnswer AdminService::Reset(const httplib::Request&, ServiceState& state)
{
    state.Reset();
    return Ok();
}
