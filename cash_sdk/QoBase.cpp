/*
 * Gathers the helpers for logging, money and time formatting, rule comparisons and text checks.
 * Log and LogException test the debug switch on each call and write through LogAlways. GetTimeZone
 * and ToTimestamp read the device's UTC offset each time, so their results shift when the offset
 * changes.
 */
#include "cash_sdk/QoBase.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <regex>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/ui/RectTransform.h"

void QoBase::Log(std::string_view line)
{
    if (debug) {
        LogAlways(std::string("qo:").append(line));
    }
}

void QoBase::LogException(std::string_view line, std::string_view error)
{
    if (debug) {
        LogAlways(std::string("qo:").append(line));
        LogAlways(error);
    }
}

void QoBase::LogAlways(std::string_view line) { ::Log::Info(line); }

std::string QoBase::CentToString(int32_t cent)
{
    const int64_t c = cent;
    // Widened to 64 bits because the smallest 32-bit integer has no positive counterpart. The sign
    // is written apart since -5 / 100 is 0 and would lose it.
    const int64_t magnitude = c < 0 ? -c : c;
    std::string text = c < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    const int64_t cents = magnitude % 100;
    if (cents < 10) {
        text += '0';
    }
    text += std::to_string(cents);
    return text;
}

std::string QoBase::GetTimeZone()
{
    // Integer division drops the minutes: an offset of 330 gives "+5" and one of -30 gives "+0".
    const int hours = Clock::UtcOffsetMinutes() / 60;
    // Built step by step: GCC's -O3 misreads the inlined operator+ here as an overlapping copy.
    std::string zone(1, hours >= 0 ? '+' : '-');
    zone += std::to_string(hours >= 0 ? hours : -hours);
    return zone;
}

int32_t QoBase::ToTimestamp(DateTime t)
{
    // The offset moves the epoch and not t: with an offset of 480 minutes, a t of 28810 seconds
    // after the Unix epoch gives 10.
    const DateTime localEpoch = DateTime::FromUnixMilliseconds(0).AddSeconds(Clock::UtcOffsetMinutes() * 60.0);
    const int64_t seconds = (t.Ticks() - localEpoch.Ticks()) / DateTime::TICKS_PER_SECOND;
    return static_cast<int32_t>(seconds);
}

DateTime QoBase::FromTimestamp(int32_t seconds) { return DateTime::FromUnixMilliseconds(static_cast<int64_t>(seconds) * 1000); }

// "lessThan" and "moreThan" include equality, "less" and "more" do not: 5 against 5 passes
// "lessThan" and fails "less". An unknown operator gives false, so its condition does not hold.
bool QoBase::JudgeOp(int32_t ori, std::string_view op, int32_t value)
{
    if (op == "lessThan") {
        return ori <= value;
    }
    if (op == "moreThan") {
        return ori >= value;
    }
    if (op == "less") {
        return ori < value;
    }
    if (op == "more") {
        return ori > value;
    }
    if (op == "equal") {
        return ori == value;
    }
    return false;
}

bool QoBase::CheckEmail(std::string_view text)
{
    // No address is longer than 254 characters; the cap also keeps the backtracking matcher's stack
    // small whatever a player pastes into the field.
    constexpr size_t MAX_ADDRESS_LENGTH = 254;
    if (text.size() > MAX_ADDRESS_LENGTH) {
        return false;
    }
    // Static, so the pattern is compiled once, on the first call. The ending must be two to four
    // letters or one to three digits: ".info" fits and ".museum" does not.
    static const std::regex pattern(
        R"(^([a-zA-Z0-9_\-\.]+)@((\[[0-9]{1,3}\.[0-9]{1,3}\.[0-9]{1,3}\.)|(([a-zA-Z0-9\-]+\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\]?)$)");
    return std::regex_match(text.begin(), text.end(), pattern);
}

std::optional<int32_t> QoBase::ParseInt(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isSpace(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // Without this check "+-5" would lose its plus and be read as -5.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit and reports overflow in ec, so
    // "12a" and "2147483648" both give none.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

void QoBase::SetRect(GameObject& object, Vector3 pos, Vector2 size)
{
    // The position goes through the transform, which the rectangle folds into its anchored position.
    object.GetTransform().localPosition = pos;
    // An object without a RectTransform gets the position alone and the size is dropped.
    if (RectTransform* rect = object.GetComponent<RectTransform>()) {
        rect->SetSizeDelta(size);
    }
}
