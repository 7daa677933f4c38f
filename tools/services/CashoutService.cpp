/*
 * Serves the cash-out configuration, reviews redeem requests against that same configuration, and
 * tells the time. Configuration and review requests must carry a valid signature, which is checked
 * before the body is parsed. A review with an idempotency key first looks for a stored answer, and
 * otherwise runs ReviewOnce and stores the result. Malformed requests get an HTTP error status,
 * while a well-formed review that is turned down gets status 200 with a non-zero code in "state".
 */
#include "tools/services/CashoutService.h"

#include "tools/services/Md5.h"
#include "tools/services/RequestChecks.h"
#include "tools/services/ServiceState.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <mutex>
#include <random>

namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Checks the "sign" header; gives the refusal to answer when it is missing or wrong.
std::optional<ServiceAnswer> RefuseUnsigned(const httplib::Request& request, ServiceState& state)
{
    if (!request.has_header("sign")) {
        ServiceAnswer answer = ServiceAnswer::Json(403, CashoutService::StateBody(403, "missing sign"), "missing sign");
        answer.signOk = false;
        return answer;
    }
    // The signature is checked over the raw body bytes. Parsing and writing the JSON again could
    // change spacing or key order and so the result.
    if (!state.IsSignatureValid(request.body, request.get_header_value("sign"))) {
        ServiceAnswer answer = ServiceAnswer::Json(403, CashoutService::StateBody(403, "invalid sign"), "invalid sign");
        answer.signOk = false;
        return answer;
    }
    return std::nullopt;
}

// Accepts 500 and "500" alike. The text must be a whole number from start to end, so "5.00", "
// 500" and an empty string give no value.
std::optional<int64_t> ItemValue(const Json& value)
{
    if (value.is_number_integer())
        return value.get<int64_t>();
    if (!value.is_string())
        return std::nullopt;
    const std::string text = value.get<std::string>();
    int64_t cents = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), cents);
    if (code != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return cents;
}

// Appends the lowest four bits first: the number 0x2a would give "rva2" followed by fourteen
// zeros. Each thread has its own generator, so no lock is needed.
std::string NewReviewId()
{
    thread_local std::mt19937_64 random { std::random_device {}() };
    static constexpr char DIGITS[] = "0123456789abcdef";
    uint64_t bits = random();
    std::string id = "rv";
    for (int i = 0; i < 16; ++i, bits >>= 4)
        id.push_back(DIGITS[bits & 0x0f]);
    return id;
}

// Used once the signature has passed, hence signOk is true even though the review is turned down.
ServiceAnswer Refuse(int code, const std::string& message)
{
    ServiceAnswer answer = ServiceAnswer::Json(200, CashoutService::StateBody(code, message), message);
    answer.signOk = true;
    return answer;
}

} // namespace

std::string CashoutService::StateBody(int code, const std::string& message)
{
    Json body;
    body["state"]["code"] = code;
    body["state"]["msg"] = message;
    return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

ServiceAnswer CashoutService::RuleGet(const httplib::Request& request, ServiceState& state)
{
    if (auto refusal = RefuseUnsigned(request, state))
        return *refusal;
    const OrderedJson body = OrderedJson::parse(request.body, nullptr, false);
    // The discarded test comes first, so RequestChecks only gets a body that parsed.
    if (const auto error = body.is_discarded() ? std::optional<std::string>("the body is not JSON") : RequestChecks::CheckConfigRequest(body)) {
        // Not a closed configuration (that would be cached and close the feature): a failed request.
        ServiceAnswer answer = ServiceAnswer::Json(400, StateBody(400, *error), *error);
        answer.signOk = true;
        return answer;
    }
    ServiceAnswer answer = ServiceAnswer::Json(200, state.RulesText());
    answer.signOk = true;
    return answer;
}

ServiceAnswer CashoutService::Review(const httplib::Request& request, ServiceState& state)
{
    if (auto refusal = RefuseUnsigned(request, state))
        return *refusal;
    // Without the header nothing is remembered, and a repeat is reviewed as a new request.
    if (!request.has_header(IDEMPOTENCY_HEADER))
        return ReviewOnce(request, state);
    const std::string key = request.get_header_value(IDEMPOTENCY_HEADER);
    // A key of exactly 128 bytes is still accepted.
    if (key.empty() || key.size() > MAX_IDEMPOTENCY_KEY_BYTES) {
        ServiceAnswer answer = ServiceAnswer::Json(400, StateBody(400, "bad idempotency key"), "bad idempotency key");
        answer.signOk = true;
        return answer;
    }
    // A repeat may arrive while its first copy is still being served: one review at a time, so the
    // second copy always finds the first one's answer.
    static std::mutex reviewMutex;
    std::lock_guard lock(reviewMutex);
    // Compares bodies byte by byte in effect: the same JSON with other spacing counts as another
    // request and gets 409 under the same key.
    const std::string requestMd5 = Md5Hex(request.body);
    if (const auto stored = state.Database().FindReviewAnswer(key)) {
        ServiceAnswer answer;
        if (stored->requestMd5 != requestMd5) {
            answer = ServiceAnswer::Json(409, StateBody(409, "idempotency key reused for another request"), "idempotency key reused");
        } else {
            answer = ServiceAnswer::Json(stored->status, stored->body, "repeated key " + key);
        }
        answer.signOk = true;
        return answer;
    }
    ServiceAnswer answer = ReviewOnce(request, state);
    // Every outcome of ReviewOnce is stored, refusals included. A client refused for a low balance
    // gets that refusal again under the same key, even if the configuration has changed since, and
    // needs a new key for a new review.
    state.Database().SaveReviewAnswer(key, { requestMd5, answer.status, answer.body });
    return answer;
}

// Expects the caller to have checked the signature. The checks run from the body's form through
// the configuration to the pending review, and the first failure decides the code.
ServiceAnswer CashoutService::ReviewOnce(const httplib::Request& request, ServiceState& state)
{
    const OrderedJson body = OrderedJson::parse(request.body, nullptr, false);
    if (const auto error = body.is_discarded() ? std::optional<std::string>("the body is not JSON") : RequestChecks::CheckReviewRequest(body)) {
        ServiceAnswer answer = ServiceAnswer::Json(400, StateBody(400, *error), *error);
        answer.signOk = true;
        return answer;
    }

    // One copy serves all the checks below, so a configuration set meanwhile cannot mix old and
    // new values.
    const Json rules = state.Rules();
    // A missing code defaults to 1 and counts as closed. Comparing as JSON lets a code of another
    // type, such as "0", count as closed too instead of throwing.
    if (!rules.contains("state") || !rules["state"].is_object() || rules["state"].value("code", Json(1)) != Json(0))
        return Refuse(REVIEW_CLOSED, "cash-out is closed");

    // The body is an ordered_json, so this converts it into a temporary that the reference keeps
    // alive until the function ends. The reads below do not test for missing fields and rely on
    // CheckReviewRequest.
    const Json& cash = body["cash_info"];
    const std::string itemName = cash["item_name"].get<std::string>();
    std::optional<int64_t> configured;
    if (rules.contains("data") && rules["data"].is_object() && rules["data"].contains("items") && rules["data"]["items"].is_array()) {
        for (const Json& item : rules["data"]["items"]) {
            // The loop does not stop at a match, so the last item with this name decides. If its
            // value is unreadable, the item counts as unknown.
            if (item.is_object() && item.value("name", Json()) == Json(itemName) && item.contains("value"))
                configured = ItemValue(item["value"]);
        }
    }
    if (!configured)
        return Refuse(REVIEW_UNKNOWN_ITEM, "unknown item " + itemName);
    if (cash["item_value"].get<int64_t>() != *configured)
        return Refuse(REVIEW_VALUE_MISMATCH, "item value does not match the configuration");
    // A balance equal to the item value is enough: with a value of 500, an amount of 500 passes
    // and 499 is refused.
    if (cash["amount"].get<int64_t>() < *configured)
        return Refuse(REVIEW_AMOUNT_TOO_LOW, "the balance does not cover the item value");

    ServiceDatabase::Review review;
    review.reviewId = NewReviewId();
    review.deviceId = body["device_id"].get<std::string>();
    review.gameId = body["game_id"].get<std::string>();
    review.pn = body["pn"].get<std::string>();
    review.itemName = itemName;
    review.itemValue = *configured;
    review.amount = cash["amount"].get<int64_t>();
    review.paypalAccount = cash["paypal_account"].get<std::string>();
    review.email = cash["email"].get<std::string>();
    review.configVersion = body["condition_info"]["config_version"].get<std::string>();
    // Kept as JSON text, with the keys in the order the client sent them.
    review.achievement = body["condition_info"]["achievement"].dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
    review.createdMs = state.NowMs();
    // Looking for a pending review and adding the new one is a single database call, since
    // requests without an idempotency key do not take the review lock. On refusal the new id is
    // dropped.
    if (const auto pending = state.Database().AddReviewUnlessPending(review))
        return Refuse(REVIEW_PENDING, "a review is already pending for this device");

    Json answerBody;
    answerBody["state"]["code"] = 0;
    answerBody["state"]["msg"] = "success";
    answerBody["data"]["review_id"] = review.reviewId;
    // A plain dump is enough here, as the answer holds only fixed text and the hexadecimal id.
    ServiceAnswer answer = ServiceAnswer::Json(200, answerBody.dump(), "review " + review.reviewId);
    answer.signOk = true;
    return answer;
}

// Needs no signature and leaves signOk untouched. The time comes from the same clock that stamps
// reviews.
ServiceAnswer CashoutService::Timestamp(const httplib::Request&, ServiceState& state)
{
    Json body;
    body["timestamp"] = state.NowMs();
    return ServiceAnswer::Json(200, body.dump());
}
