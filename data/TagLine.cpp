/*
 * Reads typed values out of a line's text arguments and appends typed values as text. Scalar
 * numbers pass through Argument and GetNumber to the TagNumber parsers; vectors, quaternions and
 * colours pass through ReadBracketed. These getters give ret a default before they parse, so a
 * caller's old value does not survive a failure. The writers produce bracketed, space-separated
 * lists that ReadBracketed can read back.
 */
#include "data/TagLine.h"

#include <cmath>

#include "data/TagNumber.h"

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

enum class Components { Missing, Unterminated, Complete };

// Reads `count` components of a bracketed list into out. Missing leaves out untouched; Unterminated
// has written them but the list goes on (or ends without a bracket) after the last one.
Components ReadBracketed(std::string_view arg, float* out, int count)
{
    // The brackets need not be a pair: "(1 2]" is accepted.
    if (arg.empty() || (arg.front() != '(' && arg.front() != '[') || (arg.back() != ')' && arg.back() != ']')) {
        return Components::Missing;
    }
    auto skipSeparators = [&](size_t& i) {
        while (i < arg.size() && (TagNode::IsWhiteSpace(static_cast<unsigned char>(arg[i])) || arg[i] == ',')) {
            ++i;
        }
    };
    // Values are collected here first so that out stays untouched if a later component is missing.
    // The array limits count to 4.
    float values[4] {};
    size_t i = 1;
    for (int n = 0; n < count; ++n) {
        skipSeparators(i);
        size_t start = i;
        while (i < arg.size() && TagNode::IsFloatChar(static_cast<unsigned char>(arg[i]))) {
            ++i;
        }
        // "[1]" read with count 2 ends here: the second pass meets the closing bracket at once.
        if (i == start) {
            return Components::Missing;
        }
        // A run that is no number ("1.5f", "-") reads as 0 rather than failing the whole list.
        values[n] = TagNumber::ParseFloat(arg.substr(start, i - start)).value_or(0.f);
    }
    skipSeparators(i);
    for (int n = 0; n < count; ++n) {
        out[n] = values[n];
    }
    // "[1 2 3]" read with count 2 stores 1 and 2, then stops at the 3 and is Unterminated.
    return i < arg.size() && (arg[i] == ')' || arg[i] == ']') ? Components::Complete : Components::Unterminated;
}

// Leaves ret at zero on failure, so callers need the returned bool to tell a real 0 from a bad or
// absent argument.
template<typename T, typename Parse>
bool GetNumber(const std::string* arg, T& ret, Parse parse)
{
    ret = T {};
    if (!arg) {
        return false;
    }
    auto value = parse(*arg);
    if (!value) {
        return false;
    }
    ret = *value;
    return true;
}

} // namespace

// An empty argument counts as absent here. GetArgBool relies on that when it calls front() on the
// result.
const std::string* TagLine::Argument(int argc) const
{
    if (argc < 0 || argc >= GetArgCount() || m_tags[static_cast<size_t>(argc)].empty()) {
        return nullptr;
    }
    return &m_tags[static_cast<size_t>(argc)];
}

// Returns the argument as stored, quotes included. An empty result can mean either an empty
// argument or an index out of range.
std::string TagLine::GetOrgArg(int argc) const
{
    if (argc < 0 || argc >= GetArgCount()) {
        return {};
    }
    return m_tags[static_cast<size_t>(argc)];
}

// Does not go through Argument, because an empty argument is a valid string and must answer true.
bool TagLine::GetArgString(int argc, std::string& ret) const
{
    ret.clear();
    if (argc < 0 || argc >= GetArgCount()) {
        return false;
    }
    const std::string& arg = m_tags[static_cast<size_t>(argc)];
    // The size test keeps a lone quote from counting as both the opening and the closing one. A
    // pair with nothing between gives an empty string.
    if (arg.size() >= 2 && arg.front() == '"' && arg.back() == '"') {
        ret = arg.substr(1, arg.size() - 2);
    } else {
        ret = arg;
    }
    return true;
}

bool TagLine::GetArgInt(int argc, int32_t& ret) const { return GetNumber(Argument(argc), ret, TagNumber::ParseInt32); }

bool TagLine::GetArgDword(int argc, uint32_t& ret) const { return GetNumber(Argument(argc), ret, TagNumber::ParseUInt32); }

bool TagLine::GetArgInt64(int argc, int64_t& ret) const { return GetNumber(Argument(argc), ret, TagNumber::ParseInt64); }

bool TagLine::GetArgFloat(int argc, float& ret) const { return GetNumber(Argument(argc), ret, TagNumber::ParseFloat); }

// The returned bool says whether the text was recognised; the value is in ret. "no" returns true
// with ret false, "maybe" returns false with ret false.
bool TagLine::GetArgBool(int argc, bool& ret) const
{
    ret = false;
    const std::string* arg = Argument(argc);
    if (!arg) {
        return false;
    }
    // Whole words match in any case, but the first-letter tests are case-sensitive: "Yellow" and
    // "10" read as true, while a lone "y" is not recognised.
    if (EqualsIgnoreCase(*arg, "TRUE") || EqualsIgnoreCase(*arg, "YES") || arg->front() == '1' || arg->front() == 'Y') {
        ret = true;
        return true;
    }
    return EqualsIgnoreCase(*arg, "FALSE") || EqualsIgnoreCase(*arg, "NO") || arg->front() == '0' || arg->front() == 'N';
}

bool TagLine::GetArgVector2(int argc, Vector2& ret) const
{
    ret = {};
    float v[2] { 0, 0 };
    const std::string* arg = Argument(argc);
    Components read = arg ? ReadBracketed(*arg, v, 2) : Components::Missing;
    // A list that is too long still delivers its first values: "[1 2 3]" sets ret to 1 and 2 but
    // returns false.
    ret = { v[0], v[1] };
    return read == Components::Complete;
}

bool TagLine::GetArgVector3(int argc, Vector3& ret) const
{
    ret = {};
    float v[3] { 0, 0, 0 };
    const std::string* arg = Argument(argc);
    Components read = arg ? ReadBracketed(*arg, v, 3) : Components::Missing;
    ret = { v[0], v[1], v[2] };
    return read == Components::Complete;
}

bool TagLine::GetArgQuaternion(int argc, TagQuaternion& ret, bool bNormalized) const
{
    ret = {};
    // Starts as the identity rotation, which is what ret holds when the argument is missing.
    float v[4] { 0, 0, 0, 1 };
    const std::string* arg = Argument(argc);
    Components read = arg ? ReadBracketed(*arg, v, 4) : Components::Missing;
    if (read != Components::Missing && bNormalized) {
        // "[0 0 0 2]" has length 2 and becomes 0 0 0 1. Unterminated lists are normalised too.
        float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        // A zero quaternion has no direction; dividing would only turn it into NaNs.
        if (length > 0) {
            for (float& c : v) {
                c /= length;
            }
        }
    }
    ret = { v[0], v[1], v[2], v[3] };
    return read == Components::Complete;
}

bool TagLine::GetArgColor(int argc, Color& ret, bool bForceFloat) const
{
    ret = Color::White();
    float v[4] { 1, 1, 1, 1 };
    const std::string* arg = Argument(argc);
    Components read = arg ? ReadBracketed(*arg, v, 4) : Components::Missing;
    // One component above 1 marks the whole colour as using the larger scale, and all four are
    // reduced: "[255 0 0 255]" becomes about 1 0 0 1. "[1 0 0 1]" stays as it is, and bForceFloat
    // keeps values above 1.
    if (read != Components::Missing && !bForceFloat && (v[0] > 1 || v[1] > 1 || v[2] > 1 || v[3] > 1)) {
        for (float& c : v) {
            c *= 0.003921569f;
        }
    }
    ret = { v[0], v[1], v[2], v[3] };
    return read == Components::Complete;
}

bool TagLine::GetArgInt2(int, std::array<int32_t, 2>&) const { return false; }

bool TagLine::GetArgWord(int, uint16_t&) const { return false; }

// Quotes inside the text are not escaped. GetArgString removes only the outer pair, so a tag added
// with bAddQuotes comes back unchanged.
void TagLine::AddTag(std::string tag, bool bAddQuotes)
{
    if (bAddQuotes) {
        m_tags.push_back('"' + tag + '"');
    } else {
        m_tags.push_back(std::move(tag));
    }
}

void TagLine::AddTagInt(int32_t value) { m_tags.push_back(std::to_string(value)); }

void TagLine::AddTagDword(uint32_t value) { m_tags.push_back(std::to_string(value)); }

// Uses TagNumber for the text, as the float getter does for parsing, so both directions share one
// number format.
void TagLine::AddTagFloat(float value) { m_tags.push_back(TagNumber::FormatFloat(value)); }

void TagLine::AddTagVector2(Vector2 vec)
{
    m_tags.push_back('[' + TagNumber::FormatFloat(vec.x) + ' ' + TagNumber::FormatFloat(vec.y) + ']');
}

void TagLine::AddTagVector3(Vector3 vec)
{
    m_tags.push_back('[' + TagNumber::FormatFloat(vec.x) + ' ' + TagNumber::FormatFloat(vec.y) + ' '
        + TagNumber::FormatFloat(vec.z) + ']');
}

// Needs at least two values and adds nothing when there are fewer. Extra ones are ignored: 3, 4, 5
// gives "[3 4]".
bool TagLine::AddTagInt2(std::span<const int32_t> vec)
{
    if (vec.size() < 2) {
        return false;
    }
    m_tags.push_back('[' + std::to_string(vec[0]) + ' ' + std::to_string(vec[1]) + ']');
    return true;
}

bool TagLine::AddTagInt3(std::span<const int32_t> vec)
{
    if (vec.size() < 3) {
        return false;
    }
    m_tags.push_back('[' + std::to_string(vec[0]) + ' ' + std::to_string(vec[1]) + ' ' + std::to_string(vec[2]) + ']');
    return true;
}

void TagLine::AddTagQuaternion(TagQuaternion quat)
{
    m_tags.push_back('[' + TagNumber::FormatFloat(quat.x) + ' ' + TagNumber::FormatFloat(quat.y) + ' '
        + TagNumber::FormatFloat(quat.z) + ' ' + TagNumber::FormatFloat(quat.w) + ']');
}

// Components are written unscaled. If one is above 1, GetArgColor scales the colour down on
// reading unless bForceFloat is set.
void TagLine::AddTagColor(Color color)
{
    m_tags.push_back('[' + TagNumber::FormatFloat(color.r) + ' ' + TagNumber::FormatFloat(color.g) + ' '
        + TagNumber::FormatFloat(color.b) + ' ' + TagNumber::FormatFloat(color.a) + ']');
}

// Replaces what outStr held. Tags are copied as stored, so text containing spaces stays one
// argument only if it was added with quotes.
void TagLine::ToString(std::string& outStr) const
{
    outStr = m_name;
    for (const std::string& tag : m_tags) {
        outStr += ' ';
        outStr += tag;
    }
}

std::string TagLine::ToString() const
{
    std::string out;
    ToString(out);
    return out;
}
