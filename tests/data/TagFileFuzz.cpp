// Fuzz entry for the tag file parser: loads arbitrary bytes and then uses every part of the tree,
// so that a parse which leaves the tree inconsistent shows up as a crash here.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/TagFile.h"
#include "data/TagParser.h"

namespace {

// Traps instead of using assert, so a broken invariant stops the run even in builds that define
// NDEBUG.
void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

void ExerciseLine(TagFile& file, TagLine& line, bool search)
{
    std::string s;
    line.ToString(s);
    // Runs from one below the first index to one past the last, so each getter also meets an index
    // out of range on both sides.
    for (int i = -1; i <= line.GetArgCount(); ++i) {
        int32_t i32;
        uint32_t u32;
        int64_t i64;
        float f;
        bool b;
        Vector2 v2;
        Vector3 v3;
        TagQuaternion q;
        Color c;
        (void)line.GetOrgArg(i);
        (void)line.GetArgString(i, s);
        (void)line.GetArgInt(i, i32);
        (void)line.GetArgDword(i, u32);
        (void)line.GetArgInt64(i, i64);
        (void)line.GetArgFloat(i, f);
        (void)line.GetArgBool(i, b);
        (void)line.GetArgVector2(i, v2);
        (void)line.GetArgVector3(i, v3);
        (void)line.GetArgQuaternion(i, q, true);
        (void)line.GetArgColor(i, c);
    }
    Check(line.m_parent != nullptr);
    (void)file.GetNextTag(&line);
    // Name lookups are limited by the caller, since running them for each node of a large tree
    // would multiply the cost.
    if (search) {
        (void)file.GetTag(line.m_name);
        for (const std::string& tag : line.m_tags) {
            (void)file.GetDir(tag);
            (void)file.GetTag(tag);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    TagFile file;
    // A failed load is not an early exit: it can leave a partial tree, which has to pass the same
    // checks.
    int result = file.LoadFromData(text);
    Check(result == TagFile::LOAD_OK || result == TagFile::LOAD_FAILED);

    // Walk the whole tree without recursion; hostile nesting is deep.
    int searched = 0;
    // Holds borrowed pointers into the tree, which is why the edits wait until the walk is over.
    std::vector<TagDir*> pending { &file.m_root };
    while (!pending.empty()) {
        TagDir* dir = pending.back();
        pending.pop_back();
        // m_nodes lists lines and directories together, so its size must be the sum of the two
        // separate lists.
        Check(dir->m_nodes.size() == dir->m_lines.size() + dir->m_dirs.size());
        for (TagLine* line : dir->m_lines) {
            Check(line->m_parent == dir);
            // The counter is shared with the directories below, so the first 64 nodes visited, of
            // either kind, get the lookups.
            ExerciseLine(file, *line, searched++ < 64);
        }
        for (TagDir* child : dir->m_dirs) {
            Check(child->m_parent == dir);
            Check(TagNode::IsValidTagName(child->m_name));
            (void)file.GetNextDir(child, child->m_attribute);
            if (searched++ < 64) {
                (void)file.GetDir(child->m_name, child->m_attribute);
            }
            pending.push_back(child);
        }
    }

    // Editing on the loaded tree.
    TagLine* added = file.m_root.AddLine("Fuzz");
    // substr shortens the count when the input has fewer than 16 bytes, and position 0 is valid
    // even for empty input.
    added->AddTag(std::string(text.substr(0, 16)), true);
    Check(file.m_root.RemoveLine(added) != nullptr);
    // front() on an empty vector is undefined, and a failed load may have left no directories.
    if (!file.m_root.m_dirs.empty()) {
        Check(file.m_root.RemoveDir(file.m_root.m_dirs.front()) != nullptr);
    }

    // The grammar pieces on their own.
    TagParser parser(text);
    std::string_view line;
    std::vector<std::string> tokens;
    // Also checks that GetLine comes to an end on arbitrary bytes; a parser that stopped advancing
    // would hang here.
    while (parser.GetLine(line)) {
        (void)TagParser::TokenizeLine(line, tokens);
    }
    return 0;
}
