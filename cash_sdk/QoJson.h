#pragma once
#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

// The SDK's own compact JSON writer. Bodies it sends are signed over their exact text, so the output
// is fixed byte for byte: no whitespace, objects in insertion order, the two-character escapes for
// the quote, the backslash, \b \f \n \r \t, and every other character outside 32..126 written as
// \u with four lowercase hex digits (UTF-16 units, so characters past U+FFFF become a surrogate pair).
namespace QoJson {

using Json = nlohmann::ordered_json;

std::string Write(const Json& value);
// The quoted, escaped form of a UTF-8 text. Bytes that are not valid UTF-8 are written as \ufffd.
std::string Quote(std::string_view text);

} // namespace QoJson
