/*
 * Checks parsed JSON bodies key by key and stops at the first problem, giving its text, or none
 * when the body passes. The three public checks chain small helpers that each give an error or
 * none, so a check returns the first error it meets. The where prefix puts the path of the
 * enclosing object before the key, as in "cash_info.amount must be an integer". Keys that no check
 * names are accepted, and values are judged by type, not by content, apart from a timestamp sent
 * as text.
 */
#include "tools/services/RequestChecks.h"

#include <initializer_list>

namespace {

using Json = nlohmann::ordered_json;

std::optional<std::string> NeedObject(const Json& parent, const char* key, const std::string& where)
{
    if (!parent.contains(key) || !parent[key].is_object())
        return where + key + " must be an object";
    return std::nullopt;
}

// Keys are tried in the order listed, which decides the one reported when several are wrong. An
// empty string passes.
std::optional<std::string> NeedStrings(const Json& parent, std::initializer_list<const char*> keys, const std::string& where)
{
    for (const char* key : keys) {
        if (!parent.contains(key) || !parent[key].is_string())
            return where + key + " must be a string";
    }
    return std::nullopt;
}

std::optional<std::string> NeedIntegers(const Json& parent, std::initializer_list<const char*> keys, const std::string& where)
{
    for (const char* key : keys) {
        // Negative integers pass, but 5.0 is a floating-point number in JSON terms and fails.
        if (!parent.contains(key) || !parent[key].is_number_integer())
            return where + key + " must be an integer";
    }
    return std::nullopt;
}

// Accepts an optional minus sign and at least one digit: "-12" passes, while "", "-", "+5" and
// "1.5" fail. The size of the number is not limited.
bool IsDecimalText(const std::string& text)
{
    size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start == text.size())
        return false;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

} // namespace

namespace RequestChecks {

std::optional<std::string> CheckConfigRequest(const Json& body)
{
    if (!body.is_object())
        return "the body must be a JSON object";
    if (auto error = NeedStrings(body, { "device_id", "idfa", "isVPN", "timezone", "channel", "sdk_version" }, ""))
        return error;
    // This must come before body["device_info"] is read: indexing a const JSON object with a
    // missing key is undefined behaviour.
    if (auto error = NeedObject(body, "device_info", ""))
        return error;
    if (auto error = NeedStrings(body["device_info"], { "country", "language", "brand", "model", "system", "system_ver" }, "device_info."))
        return error;
    if (auto error = NeedObject(body, "package_info", ""))
        return error;
    if (auto error = NeedStrings(body["package_info"], { "pn", "game_version", "game_id" }, "package_info."))
        return error;
    // Milliseconds, accepted as a JSON integer or as its decimal text.
    if (!body.contains("timestamp"))
        return std::string("timestamp must be an integer");
    const Json& timestamp = body["timestamp"];
    // IsDecimalText runs only on a string, since get<std::string>() throws for other types.
    if (!timestamp.is_number_integer() && !(timestamp.is_string() && IsDecimalText(timestamp.get<std::string>())))
        return std::string("timestamp must be an integer");
    return std::nullopt;
}

std::optional<std::string> CheckReviewRequest(const Json& body)
{
    if (!body.is_object())
        return "the body must be a JSON object";
    if (auto error = NeedStrings(body, { "game_id", "pn", "device_id" }, ""))
        return error;
    if (auto error = NeedObject(body, "cash_info", ""))
        return error;
    const Json& cash = body["cash_info"];
    if (auto error = NeedIntegers(cash, { "amount", "item_value" }, "cash_info."))
        return error;
    if (auto error = NeedStrings(cash, { "paypal_account", "email", "item_name" }, "cash_info."))
        return error;
    if (auto error = NeedObject(body, "condition_info", ""))
        return error;
    const Json& condition = body["condition_info"];
    if (auto error = NeedStrings(condition, { "config_version" }, "condition_info."))
        return error;
    // Only the type of achievement is fixed. Its keys are free, so the loop below checks each
    // value, and an empty object passes.
    if (auto error = NeedObject(condition, "achievement", "condition_info."))
        return error;
    for (const auto& [key, value] : condition["achievement"].items()) {
        if (!value.is_string())
            return "condition_info.achievement." + key + " must be a string";
    }
    return std::nullopt;
}

std::optional<std::string> CheckLogBatch(const Json& body)
{
    if (!body.is_object() || !body.contains("__logs__") || !body["__logs__"].is_array())
        return std::string("the body must be an object with the array __logs__");
    // Counts from 0 for the error text: a number under "a" in the second record gives
    // "__logs__[1].a must be a string".
    size_t index = 0;
    for (const Json& record : body["__logs__"]) {
        if (!record.is_object())
            return "__logs__[" + std::to_string(index) + "] must be an object";
        for (const auto& [key, value] : record.items()) {
            if (!value.is_string())
                return "__logs__[" + std::to_string(index) + "]." + key + " must be a string";
        }
        ++index;
    }
    return std::nullopt;
}

} // namespace RequestChecks
