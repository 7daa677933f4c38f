/*
 * Flattens a tag tree into a string by walking the nodes in stored order and recursing into
 * directories, so that a test can compare a whole subtree with one literal.
 */
#pragma once
#include <string>

#include "data/TagDir.h"

// A one-line picture of a tag tree for table-driven tests: Root{Key(a,[1 2]) Child:attr{...}}.
inline std::string TreeText(const TagDir& dir)
{
    std::string out = dir.m_name;
    if (dir.m_attribute) {
        out += ":" + *dir.m_attribute;
    }
    out += "{";
    bool first = true;
    for (const auto& node : dir.m_nodes) {
        if (!first) {
            out += " ";
        }
        first = false;
        if (node->IsDir()) {
            out += TreeText(static_cast<const TagDir&>(*node));
        } else {
            const auto& line = static_cast<const TagLine&>(*node);
            out += line.m_name + "(";
            for (size_t i = 0; i < line.m_tags.size(); ++i) {
                // The comma goes before each argument but the first, so a line without arguments
                // gives Name().
                out += (i ? "," : "") + line.m_tags[i];
            }
            out += ")";
        }
    }
    return out + "}";
}
