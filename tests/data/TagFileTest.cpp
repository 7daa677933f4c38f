/*
 * Loads tag files from memory, from disk and through resources, and compares the resulting tree
 * with an expected text form. Most checks go through TreeText, which writes a directory as
 * Name:attribute{...} and a line as Name(arguments), so one string covers names, nesting and
 * order. The load functions return 0 for success and 1 for failure, and a failure may still leave
 * part of a tree behind. The disk tests work in a temporary asset folder set up and removed around
 * each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/TagFile.h"
#include "data/TextResource.h"
#include "platform/store/FileSystem.h"
#include "tests/data/TagTreeText.h"

namespace {

// One input with its expected return code and tree. The text is a std::string so that it can carry
// embedded zero bytes.
struct ParseCase {
    const char* name;
    std::string text;
    int result;
    std::string tree;
};

TEST(TagFileTest, DirectoryGrammar)
{
    // A brace opens a child when it starts a line of its own after a valid header, with at most
    // blank lines between. Otherwise both are plain tag lines: "Child {" becomes Child with the
    // argument "{", K 1 then lands in Root, and the next "}" closes Root, so After 2 is ignored.
    // On failure, finished children stay and the open one is dropped. A tree named TagFile means
    // that the load failed before it accepted a root name. The zero byte case passes its length of
    // 12, since the text would otherwise end at the first zero.
    const ParseCase cases[] = {
        { "empty root", "Root\n{\n}\n", 0, "Root{}" },
        { "attribute", "Root attr\n{\n}", 0, "Root:attr{}" },
        { "crlf and blank lines", "Root\r\n\r\n{\r\n\r\nKey a\r\n\r\n}\r\n", 0, "Root{Key(a)}" },
        { "comment between header and brace", "Root\n# note\n{\nKey 1\n}", 0, "Root{Key(1)}" },
        { "brace line keeps only the brace", "Root\n{ ignored words\nKey 1\n} trailing", 0, "Root{Key(1)}" },
        { "lines and dirs in file order",
            "Root\n{\nA 1\nChild x\n{\nB \"two words\"\n}\nC [1 2]\n}", 0, "Root{A(1) Child:x{B(two words)} C([1 2])}" },
        { "nested", "R\n{\nA\n{\nB\n{\nK v\n}\n}\n}", 0, "R{A{B{K(v)}}}" },
        { "missing root brace still loads", "Root\n{\nKey a\nChild\n{\nK 1\n", 0, "Root{Key(a) Child{K(1)}}" },
        { "text after the root is ignored", "Root\n{\nA 1\n}\nB 2\nOther\n{\n}\n", 0, "Root{A(1)}" },
        { "header with brace on its line is a tag line", "Root\n{\nChild {\nK 1\n}\nAfter 2\n}", 0,
            "Root{Child({) K(1)}" },
        { "comment between child header and brace", "Root\n{\nChild\n// note\n{\nK 1\n}\nAfter 2\n}", 0,
            "Root{Child() {() K(1)}" },
        { "brace after blank lines still opens a child", "Root\n{\nChild\n\n\n   {\nK 1\n}\n}", 0, "Root{Child{K(1)}}" },
        { "invalid name before brace is a tag line", "Root\n{\nbad.name\n{\nK 1\n}\n}", 0, "Root{bad.name() {() K(1)}" },
        { "tag lines need no valid name", "Root\n{\n\"a b\" c\n1.5 x\n}", 0, "Root{a b(c) 1.5(x)}" },
        { "two words before a brace head a child", "Root\n{\nA 1\n{\n}", 0, "Root{A:1{}}" },
        { "line starting with close brace closes", "Root\n{\nA 1\n}} x\n", 0, "Root{A(1)}" },
        { "nul ends a line", std::string("Root\0{\0K v\0}", 12), 0, "Root{K(v)}" },
        { "first line blank", "\nRoot\n{\n}", 1, "TagFile{}" },
        { "first line comment", "# c\nRoot\n{\n}", 1, "TagFile{}" },
        { "first line three words", "Root a b\n{\n}", 1, "TagFile{}" },
        { "invalid root name", "Ro.ot\n{\n}", 1, "TagFile{}" },
        { "no brace after header", "Root\nKey 1\n}", 1, "Root{}" },
        { "text ends before brace", "Root\n\n", 1, "Root{}" },
        { "empty text", "", 1, "TagFile{}" },
        { "child with three header words fails but keeps what was complete",
            "Root\n{\nA 1\nDone\n{\nX 1\n}\nBad a b\n{\nK 1\n}\n}", 1, "Root{A(1) Done{X(1)}}" },
        { "open child is dropped on failure", "Root\n{\nA 1\nOpen\n{\nB 2\nBad a b\n{\n}\n}\n}", 1, "Root{A(1)}" },
    };
    for (const ParseCase& c : cases) {
        // A fresh file per case keeps the name left by one failed load out of the next result.
        TagFile file;
        EXPECT_EQ(file.LoadFromData(c.text), c.result) << c.name;
        EXPECT_EQ(TreeText(file.m_root), c.tree) << c.name;
    }
}

TEST(TagFileTest, ParentsArePlainBackReferences)
{
    TagFile file;
    // Fatal on failure, because the checks below index into the loaded lists.
    ASSERT_EQ(file.LoadFromData("Root\n{\nA 1\nChild\n{\nB 2\n}\n}"), 0);
    EXPECT_EQ(file.m_root.m_parent, nullptr);
    ASSERT_EQ(file.m_root.m_dirs.size(), 1u);
    TagDir* child = file.m_root.m_dirs[0];
    EXPECT_EQ(child->m_parent, &file.m_root);
    EXPECT_EQ(file.m_root.m_lines[0]->m_parent, &file.m_root);
    EXPECT_EQ(child->m_lines[0]->m_parent, child);
    // The line A and the directory Child; B belongs to the child's own list.
    EXPECT_EQ(file.m_root.m_nodes.size(), 2u);
    EXPECT_EQ(file.m_name, "");
}

TEST(TagFileTest, EveryLoadStartsFromAnEmptyRoot)
{
    TagFile file;
    ASSERT_EQ(file.LoadFromData("Root attr\n{\nA 1\n}"), 0);
    ASSERT_EQ(file.LoadFromData("Other\n{\nB 2\n}"), 0);
    // The missing ":attr" shows that the attribute of the first load is cleared along with the
    // contents.
    EXPECT_EQ(TreeText(file.m_root), "Other{B(2)}");
    EXPECT_EQ(file.LoadFromData("# broken"), 1);
    // The contents are gone but the old name remains, because the load failed before it read a new
    // one.
    EXPECT_EQ(TreeText(file.m_root), "Other{}");
}

TEST(TagFileTest, DeepNestingNeitherOverflowsNorLeaks)
{
    std::string text = "Root\n{\n";
    for (int i = 0; i < 200000; ++i) {
        // No level is closed, which the grammar accepts at the end of the text. At this depth,
        // recursion per level in parsing or in freeing the tree could exhaust the stack.
        text += "D\n{\n";
    }
    TagFile file;
    EXPECT_EQ(file.LoadFromData(text), 0);
    int depth = 0;
    for (const TagDir* d = &file.m_root; !d->m_dirs.empty(); d = d->m_dirs[0]) {
        ++depth;
    }
    EXPECT_EQ(depth, 200000);
}

// Gives each test its own asset folder. The asset path is shared state, so it is saved before the
// change and restored afterwards.
class TagFileDiskTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        m_folder = std::filesystem::temp_directory_path() / ("tagfile-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "Text" / "Eng");
        m_savedAssets = FileSystem::AssetPath();
        FileSystem::SetAssetPath(m_folder.string());
    }
    void TearDown() override
    {
        FileSystem::SetAssetPath(m_savedAssets);
        std::filesystem::remove_all(m_folder);
    }
    std::string Write(const std::string& relative, std::string_view content)
    {
        std::string path = (m_folder / relative).string();
        // EXPECT rather than ASSERT, since the fatal form returns without a value and cannot be
        // used in a function that returns a string.
        EXPECT_TRUE(FileSystem::WriteAll(path, content));
        return path;
    }

    std::filesystem::path m_folder;
    std::string m_savedAssets;
};

TEST_F(TagFileDiskTest, LoadReadsFilesAndHonoursTheByteOrderMark)
{
    TagFile file;
    EXPECT_EQ(file.Load(Write("plain.txt", "Root\n{\nK v\n}\n")), 0);
    EXPECT_EQ(TreeText(file.m_root), "Root{K(v)}");
    EXPECT_EQ(file.Load(Write("bom.txt", "\xEF\xBB\xBFRoot\n{\nK v\n}\n")), 0);
    EXPECT_EQ(TreeText(file.m_root), "Root{K(v)}");
    // UTF-16 little endian: the two mark bytes and five characters of two bytes each make 12. The
    // length is explicit because of the zero bytes.
    EXPECT_EQ(file.Load(Write("utf16.txt", std::string("\xFF\xFER\0\n\0{\0\n\0}\0", 12))), 0);
    EXPECT_EQ(TreeText(file.m_root), "R{}");
    EXPECT_EQ(file.Load((m_folder / "missing.txt").string()), 1);
    // The name R survives, so a file that cannot be read does not reset the root's name.
    EXPECT_EQ(TreeText(file.m_root), "R{}");
}

TEST_F(TagFileDiskTest, ResourcesAreAddressedWithoutExtension)
{
    Write("Text/Eng/Sample.txt", "Root\n{\nK v\n}\n");
    TagFile file;
    EXPECT_EQ(file.LoadFromResource(std::string_view("Text/Eng/Sample")), 0);
    EXPECT_EQ(TreeText(file.m_root), "Root{K(v)}");
    EXPECT_EQ(file.LoadFromResource(std::string_view("Text\\Eng\\Sample")), 0);
    EXPECT_EQ(file.LoadFromResource(std::string_view("Text/Eng/Missing")), 1);
    // Empty, absolute, parent and doubled separator paths are refused, although the second and
    // third contain the path of a file that exists.
    for (std::string_view bad : { "", "/Text/Eng/Sample", "Text/../Text/Eng/Sample", "Text//Eng/Sample" }) {
        EXPECT_EQ(file.LoadFromResource(bad), 1) << bad;
    }
}

TEST_F(TagFileDiskTest, ResourceObjectLoadsAndNoObjectChangesNothing)
{
    Write("Text/Eng/Sample.txt", "Root\n{\nK v\n}\n");
    std::optional<TextResource> resource = TextResource::Load("Text/Eng/Sample");
    ASSERT_TRUE(resource);
    EXPECT_EQ(resource->GetName(), "Sample");
    TagFile file;
    EXPECT_EQ(file.LoadFromResource(&*resource), 0);
    // A null resource counts as success and leaves the tree from the previous load in place.
    EXPECT_EQ(file.LoadFromResource(static_cast<const TextResource*>(nullptr)), 0);
    EXPECT_EQ(TreeText(file.m_root), "Root{K(v)}");
}

} // namespace
