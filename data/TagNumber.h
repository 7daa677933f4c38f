#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The textual number forms of tag file arguments. Parsing is independent of the process locale:
// "." is always the decimal point and "," the thousands separator.
namespace TagNumber {

// A whole argument as a decimal integer: optional surrounding white space (tab to carriage return,
// space) and one leading sign; nothing else. Out-of-range values are not numbers.
std::optional<int32_t> ParseInt32(std::string_view text);
std::optional<uint32_t> ParseUInt32(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);

// A 32-bit float: optional white space and sign, digits with thousands separators (only among the
// digits before the point), an optional fraction and an optional exponent; also "NaN" and
// "Infinity" with an optional sign, ignoring case. Too large a value reads as an infinity.
std::optional<float> ParseFloat(std::string_view text);

// At most 7 significant digits, trailing zeros dropped; exponent form ("1E-05", "1.234568E+07")
// when the decimal exponent is below -4 or at least 7; "NaN", "Infinity", "-Infinity"; zero is "0".
std::string FormatFloat(float value);

} // namespace TagNumber
