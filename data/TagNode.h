#pragma once
#include <cstdint>
#include <string>
#include <string_view>

class TagDir;

enum class TagNodeType : int32_t {
    TYPE_TAGLINE = 0,
    TYPE_TAGDIR = 1,
};

// Base of the two kinds of node in a tag file tree: tag lines and directories.
class TagNode {
public:
    virtual ~TagNode() = default;
    TagNode(const TagNode&) = delete;
    TagNode& operator=(const TagNode&) = delete;

    bool IsLine() const { return m_type == TagNodeType::TYPE_TAGLINE; }
    bool IsDir() const { return m_type == TagNodeType::TYPE_TAGDIR; }

    // Code units 0 to 30 and the space; 31 is deliberately not white space. Bytes of multi-byte
    // UTF-8 sequences never are.
    static constexpr bool IsWhiteSpace(unsigned char c) { return c <= 30 || c == 32; }
    static constexpr bool IsFloatChar(unsigned char c)
    {
        return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e' || c == 'f';
    }
    static constexpr bool IsIntChar(unsigned char) { return true; }
    // Not empty, and every character up to the end (or a NUL) is an ASCII letter, a digit, "-" or "_".
    static bool IsValidTagName(std::string_view tag);

    TagNodeType m_type;
    std::string m_name;
    // The directory that holds the node: none for a root, and for nodes made by AddLine/AddDir.
    TagDir* m_parent { nullptr };

protected:
    TagNode(TagNodeType type, std::string name) : m_type(type), m_name(std::move(name)) { }
};
