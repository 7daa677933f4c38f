/*
 * Shares requests and reads them back from the record file, checking that awkward text survives
 * and that bad lines do no harm. Each test has a fresh data folder and a reset clipboard, because
 * the data path and the clipboard are shared by the whole process.
 */
#include <gtest/gtest.h>

#include "../store/TempFolder.h"
#include "platform/device/Clipboard.h"
#include "platform/runtime/Log.h"
#include "platform/share/NativeShare.h"
#include "platform/store/FileSystem.h"

namespace {

class NativeShareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path in force before the test is kept so that TearDown can put it back; it must be
        // read before the next line replaces it.
        m_previous = FileSystem::PersistentDataPath();
        FileSystem::SetPersistentDataPath(m_folder.Path());
        Clipboard::Reset();
    }
    void TearDown() override
    {
        FileSystem::SetPersistentDataPath(m_previous);
        Clipboard::Reset();
    }

    TempFolder m_folder;
    std::string m_previous;
};

TEST_F(NativeShareTest, ShareIsRecordedInTheDataFolderAndItsLinkGoesToTheClipboard)
{
    Log::Capture log;
    // The quotes in the link and subject would break a record written without escaping.
    ShareRequest request { "Look at my board", m_folder.File("screenshot.png"), "https://example.test/game?x=\"1\"",
        "My \"best\" game", "image/png", true, "Select sharing app" };
    ASSERT_TRUE(NativeShare::Share(request));
    ShareRequest second = request;
    // With the link emptied, the clipboard check below can tell whether this share touched it.
    second.link.clear();
    // Records are kept by line, so a raw line break would split this one in two.
    second.body = "line one\nline two";
    ASSERT_TRUE(NativeShare::Share(second));

    const std::vector<ShareRequest> shares = NativeShare::RecordedShares();
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[0].body, request.body);
    EXPECT_EQ(shares[0].imagePath, request.imagePath);
    EXPECT_EQ(shares[0].link, request.link);
    EXPECT_EQ(shares[0].subject, request.subject);
    EXPECT_EQ(shares[0].mimeType, "image/png");
    EXPECT_TRUE(shares[0].showChooser);
    EXPECT_EQ(shares[0].chooserTitle, "Select sharing app");
    EXPECT_EQ(shares[1].body, "line one\nline two");
    // A share without a link leaves the clipboard as the last link left it.
    EXPECT_EQ(Clipboard::GetText(), request.link);
    EXPECT_TRUE(log.Contains("share: " + request.imagePath));
}

TEST_F(NativeShareTest, DamagedRecordLinesAreSkippedAndReviewIsNeverOffered)
{
    // The first line does not parse; the second is valid JSON but an array, not an object. The
    // closing line break lets the next record start on a line of its own.
    ASSERT_TRUE(FileSystem::WriteAll(m_folder.File(NativeShare::RECORD_FILE), "{not json\n[1,2]\n"));
    ASSERT_TRUE(NativeShare::Share({ "b", "p", "", "s", "image/png", false, "t" }));
    const auto shares = NativeShare::RecordedShares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].body, "b");
    EXPECT_FALSE(NativeShare::RequestReview());
}

} // namespace
