#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/TagNode.h"
#include "data/TagQuaternion.h"
#include "platform/runtime/Vector.h"

// A tag line: a name and its arguments, as stored. Parsed arguments lose their enclosing quotes;
// bracketed and parenthesised arguments keep their brackets.
//
// Every getter takes the argument index (0 = first argument after the name), first writes its
// default to the output, and answers true on success. An index outside the arguments or an empty
// argument fails with the default left in place; a getter never fails loudly.
class TagLine final : public TagNode {
public:
    TagLine() : TagNode(TagNodeType::TYPE_TAGLINE, {}) { }
    explicit TagLine(std::string name) : TagNode(TagNodeType::TYPE_TAGLINE, std::move(name)) { }

    void Clear() { m_tags.clear(); }
    int GetArgCount() const { return static_cast<int>(m_tags.size()); }

    // The argument as stored; "" for an index outside the arguments.
    std::string GetOrgArg(int argc) const;
    // The argument without one pair of enclosing double quotes; an empty argument succeeds with "".
    bool GetArgString(int argc, std::string& ret) const;
    bool GetArgInt(int argc, int32_t& ret) const;
    bool GetArgDword(int argc, uint32_t& ret) const;
    bool GetArgInt64(int argc, int64_t& ret) const;
    bool GetArgFloat(int argc, float& ret) const;
    // True for TRUE/YES (any case) or a first character 1 or Y; false for FALSE/NO (any case) or a
    // first character 0 or N. The true tests come first, so "Yellow" is true and "y" fails.
    bool GetArgBool(int argc, bool& ret) const;
    bool GetArgVector2(int argc, Vector2& ret) const;
    bool GetArgVector3(int argc, Vector3& ret) const;
    // With bNormalized, all four components are divided by the quaternion's length (unless it is 0).
    bool GetArgQuaternion(int argc, TagQuaternion& ret, bool bNormalized = false) const;
    // Unless bForceFloat, a colour with any component above 1 is read as 0..255 and scaled by 1/255.
    bool GetArgColor(int argc, Color& ret, bool bForceFloat = false) const;
    bool GetArgRawFloatColor(int argc, Color& ret) const { return GetArgColor(argc, ret, false); }
    // Not supported by the format: always fail and write nothing.
    bool GetArgInt2(int argc, std::array<int32_t, 2>& ret) const;
    bool GetArgWord(int argc, uint16_t& ret) const;

    // Appends tag unchanged, or between double quotes (nothing is escaped).
    void AddTag(std::string tag, bool bAddQuotes = false);
    void AddTagInt(int32_t value);
    void AddTagDword(uint32_t value);
    // Seven significant digits at most, exponent form below 1E-04 and from 1E+07 (see TagNumber).
    void AddTagFloat(float value);
    void AddTagBool(bool value) { m_tags.emplace_back(value ? "1" : "0"); }
    void AddTagVector2(Vector2 vec);
    void AddTagVector3(Vector3 vec);
    // The first two (three) elements of vec; appends nothing and answers false when vec is shorter.
    bool AddTagInt2(std::span<const int32_t> vec);
    bool AddTagInt3(std::span<const int32_t> vec);
    void AddTagQuaternion(TagQuaternion quat);
    void AddTagColor(Color color);

    // The name, then for every argument one space and the argument as stored.
    void ToString(std::string& outStr) const;
    std::string ToString() const;

    std::vector<std::string> m_tags;

private:
    // The stored argument, or nullptr when the index is outside the arguments or the argument is empty.
    const std::string* Argument(int argc) const;
};
