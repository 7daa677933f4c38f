/*
 * Builds a fault description from a short text or from a JSON object, and writes it back as JSON.
 * Both readers check each field's range while reading and then pass the result to IsValid for the
 * rules that span fields. On failure they return no value and put the reason in the error
 * argument, so a half-read fault never gets out.
 */
#include "tools/services/Fault.h"

#include <charconv>

namespace {

// The whole text must be a number within the inclusive bounds. Empty text, "20ms", "+5" and
// numbers too large for an int give no value.
std::optional<int> ParseInt(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (code != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

bool IsValid(const Fault& fault, std::string& error)
{
    // Each chosen way of answering adds 1, so status 503 together with drop gives 2 and is
    // refused. Delay, count and body are not counted and can go with any of them.
    const int answers = (fault.status != 0) + fault.broken + fault.truncate + fault.drop + fault.dropAfter;
    if (answers > 1) {
        error = "a fault answers in one way only: status, broken, truncate, drop or drop-after";
        return false;
    }
    // Catches 1 to 99 from FromJson, whose range starts at 0 because 0 stands for no status.
    if (fault.status != 0 && (fault.status < 100 || fault.status > 599)) {
        error = "fault status must be 100..599";
        return false;
    }
    return true;
}

} // namespace

std::optional<Fault> Fault::Parse(std::string_view text, std::string& error)
{
    Fault fault;
    while (!text.empty()) {
        // The body takes all the remaining text, commas included, so it has to come last:
        // "status:500,body:a,b" gives the body "a,b".
        if (text.starts_with("body:")) {
            fault.body = std::string(text.substr(5));
            break;
        }
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        // Without a comma this was the last part, and the empty rest ends the loop. A trailing
        // comma is therefore accepted, but an empty part in the middle, as in "drop,,count:1", is
        // an unknown fault.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);

        const size_t colon = part.find(':');
        const std::string_view name = part.substr(0, colon);
        const std::string_view value = colon == std::string_view::npos ? std::string_view() : part.substr(colon + 1);
        if (name == "delay") {
            const auto ms = ParseInt(value, 0, 600'000);
            if (!ms) {
                error = "delay needs milliseconds: " + std::string(part);
                return std::nullopt;
            }
            fault.delayMs = *ms;
        } else if (name == "status") {
            const auto status = ParseInt(value, 100, 599);
            if (!status) {
                error = "status needs an HTTP status: " + std::string(part);
                return std::nullopt;
            }
            // A repeated name overwrites the earlier value, so the last one counts.
            fault.status = *status;
        } else if (name == "count") {
            const auto count = ParseInt(value, 0, 1'000'000);
            if (!count) {
                error = "count needs a number: " + std::string(part);
                return std::nullopt;
            }
            // Flags take no value: "broken:1" falls through to the unknown fault.
            fault.count = *count;
        } else if (name == "broken" && value.empty()) {
            fault.broken = true;
        } else if (name == "truncate" && value.empty()) {
            fault.truncate = true;
        } else if (name == "drop" && value.empty()) {
            fault.drop = true;
        } else if (name == "drop-after" && value.empty()) {
            fault.dropAfter = true;
        } else {
            error = "unknown fault \"" + std::string(part) + "\"";
            return std::nullopt;
        }
    }
    if (!IsValid(fault, error))
        return std::nullopt;
    return fault;
}

std::optional<Fault> Fault::FromJson(const nlohmann::json& json, std::string& error)
{
    if (!json.is_object()) {
        error = "a fault is a JSON object";
        return std::nullopt;
    }
    Fault fault;
    // An absent key succeeds and leaves the field's default in place.
    auto readInt = [&](const char* key, int& out, int low, int high) {
        if (!json.contains(key))
            return true;
        const auto& value = json[key];
        // The range is tested as int64_t before narrowing, so 5000000000 is refused instead of
        // wrapping into a valid int.
        if (!value.is_number_integer() || value.get<int64_t>() < low || value.get<int64_t>() > high) {
            error = std::string("\"") + key + "\" must be an integer in " + std::to_string(low) + ".." + std::to_string(high);
            return false;
        }
        out = value.get<int>();
        return true;
    };
    auto readBool = [&](const char* key, bool& out) {
        if (!json.contains(key))
            return true;
        if (!json[key].is_boolean()) {
            error = std::string("\"") + key + "\" must be true or false";
            return false;
        }
        out = json[key].get<bool>();
        return true;
    };
    // Evaluation stops at the first field that fails, so the error names that one.
    if (!readInt("delay_ms", fault.delayMs, 0, 600'000) || !readInt("status", fault.status, 0, 599)
        || !readInt("count", fault.count, 0, 1'000'000) || !readBool("broken", fault.broken)
        || !readBool("truncate", fault.truncate) || !readBool("drop", fault.drop)
        || !readBool("drop_after", fault.dropAfter))
        return std::nullopt;
    // An empty string still sets the body, which differs from leaving the key out.
    if (json.contains("body")) {
        if (!json["body"].is_string()) {
            error = "\"body\" must be a string";
            return std::nullopt;
        }
        fault.body = json["body"].get<std::string>();
    }
    if (!IsValid(fault, error))
        return std::nullopt;
    return fault;
}

// Uses the key names that FromJson reads. The body is written only when set, because FromJson
// would refuse a null there.
nlohmann::json Fault::ToJson() const
{
    nlohmann::json json = nlohmann::json::object();
    json["delay_ms"] = delayMs;
    json["status"] = status;
    json["broken"] = broken;
    json["truncate"] = truncate;
    json["drop"] = drop;
    json["drop_after"] = dropAfter;
    json["count"] = count;
    if (body)
        json["body"] = *body;
    return json;
}
