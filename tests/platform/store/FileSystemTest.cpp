/*
 * Exercises the file helpers on real files in a temp folder: writing and reading whole files,
 * listing by pattern, judging names and finding the asset folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/store/FileSystem.h"
#include "tests/platform/store/TempFolder.h"

TEST(FileSystemTest, WholeFileWriteReadListDelete)
{
    TempFolder folder;
    const std::string a = folder.File("crosspromotion_1_a.txt");
    EXPECT_FALSE(FileSystem::ReadAll(a).has_value());
    // The length is given because the text holds a zero byte: 4 + 1 + 6 = 11. Built from the bare
    // literal, the string would end after "line".
    ASSERT_TRUE(FileSystem::WriteAll(a, std::string("line\0binary", 11)));
    ASSERT_TRUE(FileSystem::WriteAll(folder.File("crosspromotion_2_b.txt"), "b"));
    ASSERT_TRUE(FileSystem::WriteAll(folder.File("other.dat"), "c"));
    EXPECT_EQ(FileSystem::ReadAll(a).value(), std::string("line\0binary", 11));
    ASSERT_TRUE(FileSystem::WriteAll(a, "replaced"));
    EXPECT_EQ(FileSystem::ReadAll(a).value(), "replaced");
    EXPECT_EQ(FileSystem::List(folder.Path(), "crosspromotion_*"),
        (std::vector<std::string> { "crosspromotion_1_a.txt", "crosspromotion_2_b.txt" }));
    // Four writes went to three names, so a leftover from replacing a file would show up as a
    // fourth entry.
    EXPECT_EQ(FileSystem::List(folder.Path(), "*").size(), 3u) << "no temporary files are left behind";
    EXPECT_TRUE(FileSystem::Delete(a));
    EXPECT_FALSE(FileSystem::Exists(a));
}

TEST(FileSystemTest, PlainFileNames)
{
    struct Case {
        const char* name;
        bool plain;
    };
    // Besides separators and the parent folder, an empty name and one with a control character
    // must be turned down.
    for (const Case& c : { Case { "qo_config.dat", true }, Case { "../etc/passwd", false }, Case { "a/b", false },
             Case { "..", false }, Case { "", false }, Case { "x\ny", false } }) {
        EXPECT_EQ(FileSystem::IsPlainFileName(c.name), c.plain) << c.name;
    }
}

TEST(FileSystemTest, TheAssetFolderIsFoundFromTheExecutableNotTheWorkingFolder)
{
    // This test program lives in the build tree; the build's asset copy is two folders up.
    const std::filesystem::path before = std::filesystem::current_path();
    TempFolder elsewhere;
    std::filesystem::current_path(elsewhere.Path());
    const std::string found = FileSystem::AssetPathBesideExecutable("nowhere/at/all");
    // The working folder belongs to the whole process, so it is put back before the comparison,
    // which can throw if the found path does not exist.
    std::filesystem::current_path(before);
    EXPECT_EQ(std::filesystem::canonical(found), std::filesystem::canonical(FRANDLE_TEST_ASSET_DIR));
}
