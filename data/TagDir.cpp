/*
 * Builds, searches and frees the tree of a tag file. A child is owned through m_nodes and also
 * listed by raw pointer in m_lines or m_dirs, so adding and removing must keep both sides in step.
 * Searches scan the raw lists in order and return the first match, and GetNextTag and GetNextDir
 * carry on from an earlier hit.
 */
#include "data/TagDir.h"

#include <algorithm>

namespace {

// Folds ASCII letters only; other bytes, including those of multi-byte UTF-8 characters, must
// match exactly.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    // The size test comes first because std::equal takes no end for b and would read past a
    // shorter one.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Without attr every directory matches. With one, even an empty one, a directory that has no
// attribute fails.
bool AttributeMatches(const TagDir& dir, std::optional<std::string_view> attr)
{
    return !attr || (dir.m_attribute && EqualsIgnoreCase(*dir.m_attribute, *attr));
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

} // namespace

TagDir::~TagDir() { ReleaseIteratively(std::move(m_nodes)); }

void TagDir::ReleaseIteratively(std::vector<std::unique_ptr<TagNode>> nodes)
{
    // Uses the vector as a stack. A directory's children move onto it before the directory dies at
    // the end of the pass, so its own destructor finds no children and the call depth stays
    // constant.
    while (!nodes.empty()) {
        std::unique_ptr<TagNode> node = std::move(nodes.back());
        nodes.pop_back();
        if (node->IsDir()) {
            auto* dir = static_cast<TagDir*>(node.get());
            for (auto& child : dir->m_nodes) {
                nodes.push_back(std::move(child));
            }
            dir->m_nodes.clear();
            dir->m_lines.clear();
            dir->m_dirs.clear();
        }
    }
}

TagLine* TagDir::GetTag(std::string_view name) const
{
    for (TagLine* line : m_lines) {
        if (line->m_name == name) {
            return line;
        }
    }
    return nullptr;
}

TagLine* TagDir::GetNextTag(const TagLine* last) const
{
    if (!last) {
        return nullptr;
    }
    // Compares addresses, so last must be the very line object held here, not a copy with the same
    // name.
    auto it = std::find(m_lines.begin(), m_lines.end(), last);
    if (it == m_lines.end()) {
        return nullptr;
    }
    for (++it; it != m_lines.end(); ++it) {
        if (EqualsIgnoreCase((*it)->m_name, last->m_name)) {
            return *it;
        }
    }
    return nullptr;
}

// For "Menu/Main" with attr, "Menu" is matched by name alone and "Main" must also carry the
// attribute. The walk takes the first match at each level and does not backtrack: if two children
// are called "Menu" and only the second holds "Main", the answer is nullptr.
TagDir* TagDir::GetDir(std::string_view path, std::optional<std::string_view> attr)
{
    if (size_t nul = path.find('\0'); nul != std::string_view::npos) {
        path = path.substr(0, nul);
    }
    TagDir* current = this;
    size_t pos = 0;
    while (pos < path.size()) {
        size_t end = pos;
        while (end < path.size() && !IsSeparator(path[end])) {
            ++end;
        }
        // A leading or doubled separator yields an empty segment, which only a child with an empty
        // name can match.
        std::string_view segment = path.substr(pos, end - pos);
        bool last = end == path.size();
        TagDir* next = nullptr;
        for (TagDir* child : current->m_dirs) {
            if (EqualsIgnoreCase(child->m_name, segment) && (!last || AttributeMatches(*child, attr))) {
                next = child;
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        if (last) {
            return next;
        }
        current = next;
        // Steps over the separator. For "Menu/" this reaches the end of the path, so the loop
        // stops with Menu as the current directory.
        pos = end + 1;
    }
    // An empty path, or one that ends right after a separator: the directory reached so far.
    return AttributeMatches(*current, attr) ? current : nullptr;
}

const TagDir* TagDir::GetDir(std::string_view path, std::optional<std::string_view> attr) const
{
    // The cast is sound because the other overload modifies nothing; it only returns a non-const
    // pointer.
    return const_cast<TagDir*>(this)->GetDir(path, attr);
}

TagDir* TagDir::GetNextDir(const TagDir* last, std::optional<std::string_view> attr) const
{
    // Children made by AddDir have no parent, so the search cannot continue from them.
    if (!last || last->m_parent != this) {
        return nullptr;
    }
    auto it = std::find(m_dirs.begin(), m_dirs.end(), last);
    if (it == m_dirs.end()) {
        return nullptr;
    }
    for (++it; it != m_dirs.end(); ++it) {
        if (EqualsIgnoreCase((*it)->m_name, last->m_name) && AttributeMatches(**it, attr)) {
            return *it;
        }
    }
    return nullptr;
}

TagLine* TagDir::AddLine(std::string lineStr)
{
    auto line = std::make_unique<TagLine>(std::move(lineStr));
    // The raw pointer is taken before the move below, which leaves the unique_ptr empty.
    TagLine* raw = line.get();
    m_lines.push_back(raw);
    m_nodes.push_back(std::move(line));
    return raw;
}

TagDir* TagDir::AddDir(std::string dirStr)
{
    auto dir = std::make_unique<TagDir>(std::move(dirStr));
    TagDir* raw = dir.get();
    m_dirs.push_back(raw);
    m_nodes.push_back(std::move(dir));
    return raw;
}

TagDir* TagDir::AddDir(std::string dirStr, std::string dirAtt)
{
    TagDir* dir = AddDir(std::move(dirStr));
    dir->m_attribute = std::move(dirAtt);
    return dir;
}

// Moves ownership out of m_nodes only. The caller must drop the raw pointer from m_lines or m_dirs
// itself, or it would outlive the node.
std::unique_ptr<TagNode> TagDir::TakeNode(const TagNode* node)
{
    auto it = std::find_if(m_nodes.begin(), m_nodes.end(), [&](const auto& n) { return n.get() == node; });
    if (it == m_nodes.end()) {
        return nullptr;
    }
    std::unique_ptr<TagNode> taken = std::move(*it);
    m_nodes.erase(it);
    return taken;
}

std::unique_ptr<TagLine> TagDir::RemoveLine(const TagLine* pLine)
{
    auto it = std::find(m_lines.begin(), m_lines.end(), pLine);
    if (!pLine || it == m_lines.end()) {
        return nullptr;
    }
    m_lines.erase(it);
    // The downcast holds because m_lines lists nothing but TagLine nodes. The caller now owns the
    // line, and dropping the result frees it.
    return std::unique_ptr<TagLine>(static_cast<TagLine*>(TakeNode(pLine).release()));
}

std::unique_ptr<TagDir> TagDir::RemoveDir(const TagDir* pDir)
{
    auto it = std::find(m_dirs.begin(), m_dirs.end(), pDir);
    if (!pDir || it == m_dirs.end()) {
        return nullptr;
    }
    m_dirs.erase(it);
    return std::unique_ptr<TagDir>(static_cast<TagDir*>(TakeNode(pDir).release()));
}

void TagDir::Clear()
{
    // The raw lists go first, so they never point at freed nodes.
    m_lines.clear();
    m_dirs.clear();
    ReleaseIteratively(std::move(m_nodes));
    m_nodes.clear();
}

TagLine* TagDir::AppendParsedLine(std::unique_ptr<TagLine> line)
{
    // The parent link is what lets TagFile::GetNextTag find its way back from a line to its
    // directory.
    line->m_parent = this;
    TagLine* raw = line.get();
    m_lines.push_back(raw);
    m_nodes.push_back(std::move(line));
    return raw;
}

TagDir* TagDir::AppendParsedDir(std::unique_ptr<TagDir> dir)
{
    dir->m_parent = this;
    TagDir* raw = dir.get();
    m_dirs.push_back(raw);
    m_nodes.push_back(std::move(dir));
    return raw;
}
