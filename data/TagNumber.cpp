/*
 * Converts tag file arguments between text and numbers without consulting the locale. The integer
 * parsers share ParseMagnitude, which yields a sign and an unsigned 64-bit magnitude, and each
 * then applies its own range check. ParseFloat copies the accepted characters into a plain digit
 * string for std::from_chars, while FormatFloat goes the other way through std::to_chars. Text
 * that is not wholly a number gives nullopt, not a partial value.
 */
#include "data/TagNumber.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace {

// Narrower than TagNode::IsWhiteSpace, which also accepts the other control codes up to 30.
bool IsNumberWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsNumberWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsNumberWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? char(a[i] + 32) : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? char(b[i] + 32) : b[i];
        if (x != y) {
            return false;
        }
    }
    return true;
}

// Sign and magnitude of a decimal integer; magnitudes past 64 bits saturate, which every caller's
// range check then rejects.
struct Magnitude {
    bool negative { false };
    uint64_t value { 0 };
};

// Keeps the sign apart from the digits, so the magnitude of the lowest int64_t, one more than its
// maximum, still fits.
std::optional<Magnitude> ParseMagnitude(std::string_view text)
{
    text = Trim(text);
    Magnitude m;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        m.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    constexpr uint64_t SATURATED = std::numeric_limits<uint64_t>::max();
    for (char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        // The threshold leaves room for any next digit, so the multiplication cannot wrap.
        // SATURATED lies above it, so a saturated value stays saturated through the remaining
        // digits.
        if (m.value > (SATURATED - 9) / 10) {
            m.value = SATURATED;
        } else {
            m.value = m.value * 10 + static_cast<uint64_t>(c - '0');
        }
    }
    return m;
}

} // namespace

std::optional<int32_t> TagNumber::ParseInt32(std::string_view text)
{
    auto m = ParseMagnitude(text);
    if (!m) {
        return std::nullopt;
    }
    // The negative range reaches one further: "-2147483648" passes, "-2147483649" does not.
    // Negating in 64 bits keeps that lowest value from overflowing.
    if (m->negative) {
        if (m->value > uint64_t(std::numeric_limits<int32_t>::max()) + 1) {
            return std::nullopt;
        }
        return static_cast<int32_t>(-static_cast<int64_t>(m->value));
    }
    if (m->value > uint64_t(std::numeric_limits<int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<int32_t>(m->value);
}

std::optional<uint32_t> TagNumber::ParseUInt32(std::string_view text)
{
    auto m = ParseMagnitude(text);
    // "-0" is accepted as 0; any other negative number is rejected.
    if (!m || m->value > std::numeric_limits<uint32_t>::max() || (m->negative && m->value != 0)) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(m->value);
}

std::optional<int64_t> TagNumber::ParseInt64(std::string_view text)
{
    auto m = ParseMagnitude(text);
    if (!m) {
        return std::nullopt;
    }
    constexpr uint64_t MAX = uint64_t(std::numeric_limits<int64_t>::max());
    if (m->negative) {
        if (m->value > MAX + 1) {
            return std::nullopt;
        }
        // The magnitude of the minimum does not fit int64_t, so it is returned directly instead of
        // being cast and negated.
        return m->value == MAX + 1 ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(m->value);
    }
    if (m->value > MAX) {
        return std::nullopt;
    }
    return static_cast<int64_t>(m->value);
}

std::optional<float> TagNumber::ParseFloat(std::string_view text)
{
    text = Trim(text);
    std::string_view unsignedText = text;
    bool negative = false;
    // std::from_chars rejects a leading plus, so the sign is removed here and applied again on
    // return.
    if (!unsignedText.empty() && (unsignedText.front() == '+' || unsignedText.front() == '-')) {
        negative = unsignedText.front() == '-';
        unsignedText.remove_prefix(1);
    }
    if (EqualsIgnoreCase(text, "NaN")) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    if (EqualsIgnoreCase(unsignedText, "Infinity")) {
        return negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    }

    // Rebuild the number without separators for the locale-free converter.
    std::string digits;
    digits.reserve(unsignedText.size());
    size_t i = 0;
    bool anyDigit = false;
    // A comma counts only after a digit, and group sizes are not checked: "1,234" and "12,34" both
    // read as 1234, while ",5" fails.
    while (i < unsignedText.size() && (IsDigit(unsignedText[i]) || (unsignedText[i] == ',' && anyDigit))) {
        if (unsignedText[i] != ',') {
            digits += unsignedText[i];
            anyDigit = true;
        }
        ++i;
    }
    if (i < unsignedText.size() && unsignedText[i] == '.') {
        digits += '.';
        ++i;
        while (i < unsignedText.size() && IsDigit(unsignedText[i])) {
            digits += unsignedText[i++];
            anyDigit = true;
        }
    }
    // "5." and ".5" both pass this test; "." alone does not.
    if (!anyDigit) {
        return std::nullopt;
    }
    if (i < unsignedText.size() && (unsignedText[i] == 'e' || unsignedText[i] == 'E')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < unsignedText.size() && (unsignedText[j] == '+' || unsignedText[j] == '-')) {
            exponent += unsignedText[j++];
        }
        size_t firstDigit = j;
        while (j < unsignedText.size() && IsDigit(unsignedText[j])) {
            exponent += unsignedText[j++];
        }
        // An exponent without digits is not consumed, so "1e" leaves its "e" behind and fails the
        // leftover check below.
        if (j > firstDigit) {
            digits += exponent;
            i = j;
        }
    }
    if (i != unsignedText.size()) {
        return std::nullopt;
    }
    if (digits.front() == '.') {
        digits.insert(digits.begin(), '0');
    }

    float value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::general);
    // This error covers both too large and too small values and leaves value unset, so a double
    // parse tells them apart: "1e50" becomes infinity, "1e-50" zero. If even a double cannot hold
    // the number, the exponent's sign decides, as with "1e400" and "1e-400".
    if (ec == std::errc::result_out_of_range) {
        double wide = 0;
        auto wideResult = std::from_chars(digits.data(), digits.data() + digits.size(), wide, std::chars_format::general);
        bool huge = wideResult.ec == std::errc::result_out_of_range ? digits.find("e-") == std::string::npos
                                                                     : std::fabs(wide) > 1;
        value = huge ? std::numeric_limits<float>::infinity() : 0.f;
    } else if (ec != std::errc() || ptr != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::string TagNumber::FormatFloat(float value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    // Catches negative zero too, which std::to_chars would write as "-0".
    if (value == 0) {
        return "0";
    }
    char buffer[32];
    // Seven digits need at most 13 characters, as in "-1.234568e-05", so the buffer has ample
    // room.
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
    if (ec != std::errc()) {
        return "0";
    }
    std::string out(buffer, ptr);
    for (char& c : out) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return out;
}
