/*
 * Checks searching and editing of a tag tree loaded from one sample text. Each fixture test gets a
 * fresh load, so edits in one test cannot reach another. Lookups go through the file object or
 * through one of its directories, and results are compared by address where identity matters and
 * as text where content does. The last test needs no tree and covers the character classes and the
 * name check.
 */
#include <gtest/gtest.h>

#include "data/TagFile.h"
#include "tests/data/TagTreeText.h"

namespace {

// Key and key differ only in case; Dir appears twice with different attributes.
constexpr const char* SAMPLE = R"(Root top
{
    Key first
    key second
    KEY third
    Other x
    K single
    Dir a
    {
        Key inA
        Sub
        {
            Deep 1
        }
    }
    dir B
    {
        Key inB
    }
    Empty
    {
    }
}
)";

class TagSearchTest : public testing::Test {
protected:
    // Zero means success. A fatal failure in SetUp keeps the test body from running on a half-read
    // tree.
    void SetUp() override { ASSERT_EQ(m_file.LoadFromData(SAMPLE), 0); }
    std::string FirstArg(const TagLine* line) { return line ? line->GetOrgArg(0) : "<none>"; }
    std::string DirText(const TagDir* dir) { return dir ? TreeText(*dir) : "<none>"; }

    TagFile m_file;
};

TEST_F(TagSearchTest, GetTagIsCaseSensitiveAndGetNextTagIsNot)
{
    TagDir& root = m_file.m_root;
    EXPECT_EQ(FirstArg(root.GetTag("Key")), "first");
    EXPECT_EQ(FirstArg(root.GetTag("key")), "second");
    EXPECT_EQ(FirstArg(root.GetTag("kEy")), "<none>");
    // Dir exists only as a directory, and GetTag looks among the lines.
    EXPECT_EQ(FirstArg(root.GetTag("Dir")), "<none>");

    TagLine* first = root.GetTag("Key");
    // The search goes on after the given line and ignores case, so it steps from Key to key to
    // KEY. K is not a match, as the whole name has to agree.
    TagLine* second = root.GetNextTag(first);
    EXPECT_EQ(FirstArg(second), "second");
    EXPECT_EQ(FirstArg(root.GetNextTag(second)), "third");
    EXPECT_EQ(FirstArg(root.GetNextTag(root.GetNextTag(second))), "<none>");
    EXPECT_EQ(root.GetNextTag(nullptr), nullptr);
    // A line of another directory is not "in" this one.
    EXPECT_EQ(root.GetNextTag(root.m_dirs[0]->m_lines[0]), nullptr);
    // The file-level call depends on the line's parent, which loading has set; a line made with
    // AddLine has none and finds nothing.
    EXPECT_EQ(FirstArg(m_file.GetNextTag(first)), "second");
}

TEST_F(TagSearchTest, DirectoryPaths)
{
    struct Case {
        std::string path;
        std::optional<std::string> attr;
        std::string found;
    };
    // Names ignore case and both kinds of slash separate segments. A trailing slash leaves an
    // empty last segment that stands for the directory reached so far, so Dir/ with attribute b
    // fails: the first Dir, with attribute a, has already been entered. An empty segment in the
    // middle finds nothing, and a NUL ends the path, so the Sub behind it is not looked up.
    const Case cases[] = {
        { "Dir", std::nullopt, "Dir:a{Key(inA) Sub{Deep(1)}}" },
        { "DIR", std::nullopt, "Dir:a{Key(inA) Sub{Deep(1)}}" },
        { "dir", std::string("b"), "dir:B{Key(inB)}" },
        { "dir", std::string("c"), "<none>" },
        { "Dir/Sub", std::nullopt, "Sub{Deep(1)}" },
        { "dir\\sub", std::nullopt, "Sub{Deep(1)}" },
        // Only the last segment is matched against the attribute; the first Dir is entered.
        { "Dir/Sub", std::string("x"), "<none>" },
        { "Dir/", std::nullopt, "Dir:a{Key(inA) Sub{Deep(1)}}" },
        { "Dir/", std::string("A"), "Dir:a{Key(inA) Sub{Deep(1)}}" },
        { "Dir/", std::string("b"), "<none>" },
        { std::string("Dir\0/Sub", 8), std::nullopt, "Dir:a{Key(inA) Sub{Deep(1)}}" },
        { "Missing", std::nullopt, "<none>" },
        { "Dir//Sub", std::nullopt, "<none>" },
        { "Empty", std::nullopt, "Empty{}" },
    };
    for (const Case& c : cases) {
        std::optional<std::string_view> attr;
        if (c.attr) {
            // This is only a view of the text in the table. Left unset, the attribute is not
            // compared at all.
            attr = *c.attr;
        }
        EXPECT_EQ(DirText(m_file.GetDir(c.path, attr)), c.found) << testing::PrintToString(c.path);
    }
    // The empty path is the directory itself, subject to the attribute.
    EXPECT_EQ(m_file.GetDir(""), &m_file.m_root);
    // Attributes ignore case too: the root's is "top".
    EXPECT_EQ(m_file.GetDir("", "TOP"), &m_file.m_root);
    EXPECT_EQ(m_file.GetDir("", "other"), nullptr);
    const TagDir& constRoot = m_file.m_root;
    EXPECT_EQ(constRoot.GetDir("Dir/Sub"), m_file.GetDir("dir/sub"));
}

TEST_F(TagSearchTest, NextDirFollowsNameAndAttribute)
{
    TagDir* first = m_file.GetDir("Dir");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(DirText(m_file.GetNextDir(first)), "dir:B{Key(inB)}");
    EXPECT_EQ(DirText(m_file.GetNextDir(first, "B")), "dir:B{Key(inB)}");
    // Attribute a belongs to the starting directory itself, and the search begins behind it.
    EXPECT_EQ(m_file.GetNextDir(first, "a"), nullptr);
    EXPECT_EQ(m_file.GetNextDir(m_file.GetNextDir(first)), nullptr);
    EXPECT_EQ(m_file.GetNextDir(nullptr), nullptr);
    // The root stands in no directory's list, so it has no neighbours.
    EXPECT_EQ(m_file.GetNextDir(&m_file.m_root), nullptr);
    // Asking a directory that is not the parent yields none.
    EXPECT_EQ(first->GetNextDir(first), nullptr);
}

TEST_F(TagSearchTest, LinePaths)
{
    // Directory segments ignore case but the final line name does not, so dir/Key is found and
    // Dir/key is not. A trailing separator leaves an empty line name, which matches nothing. In
    // /Key the directory part is empty and stands for the root.
    const std::pair<std::string, std::string> cases[] = {
        { "Dir/Key", "inA" },
        { "dir/Key", "inA" },
        { "Dir/key", "<none>" },
        { "Dir/Sub/Deep", "1" },
        { "Dir\\Sub\\Deep", "1" },
        { "K", "single" },
        { "key", "second" },
        { "Dir/", "<none>" },
        { "Dir\\", "<none>" },
        { "", "<none>" },
        { "Nope/Key", "<none>" },
        { "/Key", "first" },
    };
    for (const auto& [path, arg] : cases) {
        EXPECT_EQ(FirstArg(m_file.GetTag(path)), arg) << path;
    }
}

TEST_F(TagSearchTest, EditingKeepsTheListsInStep)
{
    TagDir& root = m_file.m_root;
    TagLine* added = root.AddLine("Added");
    TagDir* addedDir = root.AddDir("NewDir", "att");
    // m_nodes owns the new object, while m_lines and m_dirs hold plain pointers to the same nodes.
    EXPECT_EQ(root.m_nodes.back().get(), addedDir);
    EXPECT_EQ(root.m_lines.back(), added);
    EXPECT_EQ(root.m_dirs.back(), addedDir);
    EXPECT_EQ(*addedDir->m_attribute, "att");
    EXPECT_FALSE(root.AddDir("Plain")->m_attribute.has_value());
    // Added nodes have no parent, so the file-level searches do not find their neighbours.
    EXPECT_EQ(added->m_parent, nullptr);
    EXPECT_EQ(m_file.GetNextTag(added), nullptr);
    EXPECT_EQ(m_file.GetNextDir(addedDir), nullptr);
    EXPECT_EQ(root.GetTag("Added"), added);

    size_t nodes = root.m_nodes.size();
    // Ownership passes to the caller, so the removed line stays valid and can be offered for
    // removal a second time below.
    std::unique_ptr<TagLine> removed = root.RemoveLine(root.GetTag("Key"));
    ASSERT_NE(removed, nullptr);
    EXPECT_EQ(removed->GetOrgArg(0), "first");
    EXPECT_EQ(root.m_nodes.size(), nodes - 1);
    // The remaining key and KEY do not satisfy the exact-case lookup.
    EXPECT_EQ(FirstArg(root.GetTag("Key")), "<none>");
    EXPECT_EQ(root.RemoveLine(removed.get()), nullptr);
    EXPECT_EQ(root.RemoveLine(nullptr), nullptr);

    std::unique_ptr<TagDir> removedDir = root.RemoveDir(m_file.GetDir("Dir"));
    ASSERT_NE(removedDir, nullptr);
    // With the first Dir gone, the same path reaches dir B, since directory names ignore case.
    EXPECT_EQ(DirText(m_file.GetDir("Dir")), "dir:B{Key(inB)}");
    EXPECT_EQ(root.RemoveDir(removedDir.get()), nullptr);
    // A node is either a line or a directory, so the two pointer lists together must stay as long
    // as the owning list.
    EXPECT_EQ(root.m_nodes.size(), root.m_lines.size() + root.m_dirs.size());

    root.Clear();
    // Clearing drops the children but keeps the name and the attribute.
    EXPECT_EQ(TreeText(root), "Root:top{}");
    TagLine line("L");
    line.AddTag("x");
    line.Clear();
    EXPECT_TRUE(line.m_tags.empty());
}

TEST(TagNodeTest, CharacterClassesAndNames)
{
    EXPECT_TRUE(TagNode::IsWhiteSpace(0));
    EXPECT_TRUE(TagNode::IsWhiteSpace(30));
    // Code 30 counts as white space and 31 does not, so the standard isspace, which rejects 30,
    // cannot stand in for this check.
    EXPECT_FALSE(TagNode::IsWhiteSpace(31));
    EXPECT_TRUE(TagNode::IsWhiteSpace(' '));
    EXPECT_FALSE(TagNode::IsWhiteSpace(0xA0));
    for (char c : std::string("0123456789-.Eef")) {
        EXPECT_TRUE(TagNode::IsFloatChar(c)) << c;
    }
    for (char c : std::string("+ ,xFd")) {
        EXPECT_FALSE(TagNode::IsFloatChar(c)) << c;
    }
    EXPECT_TRUE(TagNode::IsIntChar('x'));
    // A name is judged only up to a NUL, so the bad! behind it does not count. The two bytes of
    // the accented letter are refused, as is an empty name.
    const std::pair<std::string, bool> names[] = {
        { "Key", true }, { "a-b_C9", true }, { "", false }, { "a.b", false }, { "a b", false },
        { "caf\xc3\xa9", false }, { std::string("ok\0bad!", 7), true },
    };
    for (const auto& [name, valid] : names) {
        EXPECT_EQ(TagNode::IsValidTagName(name), valid) << name;
    }
}

} // namespace
