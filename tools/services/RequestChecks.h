#pragma once
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

// Checks of the request bodies the game sends: each gives the first missing or mistyped key, or none.
namespace RequestChecks {

// The configuration request (POST /v1/rule/get).
std::optional<std::string> CheckConfigRequest(const nlohmann::ordered_json& body);
// The redeem request (POST /v1/cash/review).
std::optional<std::string> CheckReviewRequest(const nlohmann::ordered_json& body);
// An event log batch: {"__logs__": [ {text: text, ...}, ... ]}.
std::optional<std::string> CheckLogBatch(const nlohmann::ordered_json& body);

} // namespace RequestChecks
