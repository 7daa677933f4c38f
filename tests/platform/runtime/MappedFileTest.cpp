/*
 * Checks that an opened file shows its exact bytes, keeps them when the path is replaced, and that
 * unusable paths give null with an explanation. Each test writes its files into a folder of its
 * own, which is removed afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/runtime/MappedFile.h"

namespace {

class MappedFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name make the folder unique, so test processes running side
        // by side do not delete each other's files.
        dir = std::filesystem::temp_directory_path() / ("frandle-mapped-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& name, const std::string& bytes) const
    {
        const std::string path = (dir / name).string();
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir;
};

} // namespace

TEST_F(MappedFileTest, HoldsTheWholeFileByteForByte)
{
    std::string bytes(70000, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The i * 7 part alone repeats every 256 bytes; i / 251 shifts it, so bytes 0 and 256 hold
        // 0 and 1. A block read from the wrong offset therefore does not compare equal.
        bytes[i] = char(i * 7 + i / 251);
    }
    std::string error;
    const auto file = MappedFile::Open(Write("data.bin", bytes), error);
    ASSERT_NE(file, nullptr) << error;
    EXPECT_TRUE(file->IsMapped());
    ASSERT_EQ(file->Size(), bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->Data()), file->Size()), bytes);
}

TEST_F(MappedFileTest, AFileReplacedByRenameLeavesTheOpenBytesAlone)
{
    const std::string path = Write("face.ttf", "first version");
    std::string error;
    const auto file = MappedFile::Open(path, error);
    ASSERT_NE(file, nullptr) << error;
    // The rename points the name at another file; the old one lives on as long as it is mapped.
    // Writing into the same file instead would change the bytes under the reader.
    std::filesystem::rename(Write("face.new", "second version, longer"), path);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file->Data()), file->Size()), "first version");
}

TEST_F(MappedFileTest, MissingEmptyAndFolderAreRefusedWithTheReason)
{
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        { (dir / "missing.ttf").string(), "cannot open" },
        { Write("empty.ttf", ""), "empty file" },
        { dir.string(), "not a file" },
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(MappedFile::Open(c.path, error), nullptr) << c.path;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.path << ": " << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}
