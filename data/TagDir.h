#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/TagLine.h"
#include "data/TagNode.h"

// A directory of a tag file: a name, an optional attribute, and its lines and child directories.
// m_nodes owns every child and holds them in file (or insertion) order; m_lines and m_dirs are the
// same children split by kind, in the same order.
class TagDir final : public TagNode {
public:
    TagDir() : TagNode(TagNodeType::TYPE_TAGDIR, {}) { }
    explicit TagDir(std::string name, std::optional<std::string> attribute = std::nullopt)
        : TagNode(TagNodeType::TYPE_TAGDIR, std::move(name))
        , m_attribute(std::move(attribute))
    {
    }
    ~TagDir() override;

    // The first line named exactly `name` (case-sensitive), or none.
    TagLine* GetTag(std::string_view name) const;
    // The next line after `last` whose name equals last's ignoring case; none when last is not a line of this directory.
    TagLine* GetNextTag(const TagLine* last) const;
    // Walks a path of "/" or "\" separated names (ignoring case; a NUL ends the path). With attr,
    // the directory found (or, for an empty path or one ending in a separator, the directory reached)
    // must also have that attribute, ignoring case.
    TagDir* GetDir(std::string_view path, std::optional<std::string_view> attr = std::nullopt);
    const TagDir* GetDir(std::string_view path, std::optional<std::string_view> attr = std::nullopt) const;
    // The next child after `last` with last's name (and attr, when given), ignoring case; none when
    // last's parent is not this directory.
    TagDir* GetNextDir(const TagDir* last, std::optional<std::string_view> attr = std::nullopt) const;

    // New empty children, appended; they get no parent, as the format's editing operations define.
    TagLine* AddLine(std::string lineStr);
    TagDir* AddDir(std::string dirStr);
    TagDir* AddDir(std::string dirStr, std::string dirAtt);
    // Takes the node out of this directory and hands it back; nullptr when it is not a child here.
    std::unique_ptr<TagLine> RemoveLine(const TagLine* pLine);
    std::unique_ptr<TagDir> RemoveDir(const TagDir* pDir);
    // Empties the three lists; the name and attribute stay.
    void Clear();

    // For the parser: appends a child read from text, with this directory as its parent.
    TagLine* AppendParsedLine(std::unique_ptr<TagLine> line);
    TagDir* AppendParsedDir(std::unique_ptr<TagDir> dir);

    std::optional<std::string> m_attribute;
    std::vector<TagLine*> m_lines;
    std::vector<TagDir*> m_dirs;
    std::vector<std::unique_ptr<TagNode>> m_nodes;

private:
    std::unique_ptr<TagNode> TakeNode(const TagNode* node);
    // Frees a subtree without recursion, so a hostile text nested a million deep cannot exhaust the stack.
    static void ReleaseIteratively(std::vector<std::unique_ptr<TagNode>> nodes);
};
