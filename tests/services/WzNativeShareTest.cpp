// Screenshots of the drawn frame (whole screen and the region between four markers) and the share
// that waits for its file, on an offscreen renderer.
#include <gtest/gtest.h>

#include "platform/render/Image.h"
#include "platform/share/NativeShare.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiFactory.h"
#include "platform/ui/UiImage.h"
#include "services/TestShare.h"
#include "services/WzNativeShare.h"
#include "services/WzScreenShotHelper.h"
#include "tests/platform/store/TempFolder.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

// The two colours differ in every channel, so comparing a single one is enough to tell the marked
// region from the background.
constexpr Rgba8 RED { 220, 30, 40, 255 };
constexpr Rgba8 BLUE { 20, 40, 200, 255 };

// Draws a known picture on a 200 by 160 offscreen screen: a blue background, a red rectangle and
// four markers on the rectangle's corners. Screenshots go to a temporary folder, so a test can
// name the exact file and pixels it expects.
class WzNativeShareTest : public UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        // The data path is global to the process, so the old one is kept here and put back in
        // TearDown; otherwise later tests would write into this test's temporary folder.
        m_previousData = FileSystem::PersistentDataPath();
        FileSystem::SetPersistentDataPath(m_data.Path());
        UseRenderer(200, 160);
        GameObject* canvas = UiFactory::CreateCanvas("Canvas", 0);
        // One canvas unit to a pixel, so the markers sit on known pixels.
        canvas->GetComponent<CanvasScaler>()->scaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
        m_canvas = &canvas->GetTransform();
        // The background is created before the red rectangle, which has to end up drawn on top of
        // it.
        Fill("Back", { 0, 0, 200, 160 }, BLUE);
        // The marked region, exactly: x 40..119, y 50..109 (y counted up from the bottom).
        Fill("Marked", { 40, 50, 80, 60 }, RED);
        // The markers stand on the outer edges, not on the last pixels: 40 + 80 = 120 and 50 + 60
        // = 110, while the last red column is 119 and the last red row is 109.
        m_tl = Marker("TL", { 40, 110 });
        m_tr = Marker("TR", { 120, 110 });
        m_bl = Marker("BL", { 40, 50 });
        m_br = Marker("BR", { 120, 50 });
        // A capture reads the drawn frame, so one has to run before a test takes its first
        // screenshot.
        Frames(1);
    }

    void TearDown() override
    {
        FileSystem::SetPersistentDataPath(m_previousData);
        UiFixture::TearDown();
    }

    void Fill(const char* name, Rect rect, Rgba8 color)
    {
        // Packs the channels as 0xRRGGBB, so RED (220, 30, 40) becomes 0xDC1E28. The alpha of the
        // Rgba8 is not passed on.
        UiImage* image = UiFactory::CreateImage(name, *m_canvas, Color::FromRgb(uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b));
        image->GetRectTransform().Place({ 0, 0 }, { rect.width, rect.height }, { rect.x, rect.y });
    }

    // A marker has zero size, so its position alone gives the corner.
    RectTransform* Marker(const char* name, Vector2 at)
    {
        GameObject* marker = UiFactory::CreateRect(name, *m_canvas);
        marker->GetComponent<RectTransform>()->Place({ 0, 0 }, { 0, 0 }, at);
        return marker->GetComponent<RectTransform>();
    }

    // May be called repeatedly in a test: Initialize keeps an existing component, as
    // OneShareComponentPerProcess checks.
    WzNativeShare& Share()
    {
        WzNativeShare::Initialize();
        return *WzNativeShare::I.Get();
    }

    TempFolder m_data;
    std::string m_previousData;
    Transform* m_canvas { nullptr };
    RectTransform* m_tl { nullptr };
    RectTransform* m_tr { nullptr };
    RectTransform* m_bl { nullptr };
    RectTransform* m_br { nullptr };
};

TEST_F(WzNativeShareTest, RegionCaptureHoldsExactlyThePixelsBetweenTheMarkers)
{
    // Three corners fix the rectangle: the width is 120 - 40 = 80 and the height 110 - 50 = 60.
    const Rect rect = WzScreenShotHelper::CornerRect(*m_tl, *m_tr, *m_bl);
    EXPECT_EQ(rect.x, 40);
    EXPECT_EQ(rect.y, 50);
    EXPECT_EQ(rect.width, 80);
    EXPECT_EQ(rect.height, 60);

    const std::string path = WzScreenShotHelper::TakeScreenshotStatic(m_tl, m_tr, m_bl, m_br);
    ASSERT_EQ(path, m_data.File("screenshot.png"));
    const std::optional<Image> png = Image::Load(path);
    ASSERT_TRUE(png);
    ASSERT_EQ(png->GetWidth(), 80);
    ASSERT_EQ(png->GetHeight(), 60);
    // Mismatches are counted and checked once, so a wrong capture gives one failure instead of up
    // to 80 * 60 = 4800.
    int notRed = 0;
    for (int row = 0; row < 60; ++row) {
        for (int x = 0; x < 80; ++x) {
            const Rgba8 p = png->GetPixel(x, row);
            notRed += !(p.r == RED.r && p.g == RED.g && p.b == RED.b && p.a == 255);
        }
    }
    EXPECT_EQ(notRed, 0);

    // The helper component reads the same rectangle from its own markers.
    GameObject* object = GameObject::Create("Helper");
    auto* helper = object->AddComponent<WzScreenShotHelper>();
    helper->m_topLeft = m_tl;
    helper->m_topRight = m_tr;
    helper->m_bottomLeft = m_bl;
    helper->m_bottomRight = m_br;
    const std::vector<uint8_t> bytes = helper->TakeScreenshot();
    const std::optional<Image> decoded = Image::Decode(bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->GetWidth(), 80);
    EXPECT_EQ(decoded->GetPixels(), png->GetPixels());
    // A direct TakeScreenshot call leaves the flag set, whereas the TakeScreenshot2 routine has
    // cleared it after a frame.
    EXPECT_TRUE(helper->m_isProcessing);
    EXPECT_EQ(helper->TakeScreenshotAndSave(), m_data.File("screenshot.png"));
}

TEST_F(WzNativeShareTest, WithoutEveryMarkerTheWholeScreenIsCaptured)
{
    // The old content is not an image, so the load below succeeds only if the capture replaced the
    // file.
    ASSERT_TRUE(FileSystem::WriteAll(m_data.File("screenshot.png"), "old"));
    // A single null marker is enough to drop the region and take all 200 by 160 pixels.
    const std::string path = WzScreenShotHelper::TakeScreenshotStatic(m_tl, m_tr, nullptr, m_br);
    const std::optional<Image> png = Image::Load(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->GetWidth(), 200);
    EXPECT_EQ(png->GetHeight(), 160);
    // Counted from the bottom, (5, 5) lies outside the marked region and (60, 70) inside x
    // 40..119, y 50..109.
    EXPECT_EQ(png->GetPixelYUp(5, 5).b, BLUE.b);
    EXPECT_EQ(png->GetPixelYUp(60, 70).r, RED.r);
}

TEST_F(WzNativeShareTest, ShareWaitsForItsFileAndThenOpensTheSheetOnce)
{
    WzNativeShare& share = Share();
    const std::string path = m_data.File("later.png");
    share.ShareScreenshotWithText(path, "Look", "My board", "https://example.test/g");
    // With a check every 0.05 s this covers about 20 checks that find nothing, so the wait must
    // neither give up nor share early.
    Frames(60); // a second without the file
    EXPECT_TRUE(NativeShare::RecordedShares().empty());

    ASSERT_TRUE(FileSystem::WriteAll(path, "png"));
    int frames = 0;
    // The limit of 100 frames keeps the loop from hanging if the share never comes; the check on
    // frames then fails.
    while (NativeShare::RecordedShares().empty() && frames < 100) {
        Frames(1);
        ++frames;
    }
    // Checked every 0.05 s: found within three frames of 1/60 s (plus the one that runs the check).
    EXPECT_LE(frames, 4);
    // Half a second more, about ten check intervals, would show a second share of the same file.
    Frames(30);
    const std::vector<ShareRequest> shares = NativeShare::RecordedShares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].imagePath, path);
    EXPECT_EQ(shares[0].body, "Look");
    EXPECT_EQ(shares[0].subject, "My board");
    EXPECT_EQ(shares[0].link, "https://example.test/g");
    EXPECT_EQ(shares[0].mimeType, "image/png");
    EXPECT_TRUE(shares[0].showChooser);
    EXPECT_EQ(shares[0].chooserTitle, "Select sharing app");
}

TEST_F(WzNativeShareTest, ScreenAndRegionSharesCaptureThenShare)
{
    WzNativeShare& share = Share();
    share.ShareScreenshotWithText("whole", "s", "u");
    ASSERT_FALSE(FileSystem::Exists(m_data.File("screenshot.png"))); // written with the next frame
    Frames(5);
    ASSERT_EQ(NativeShare::RecordedShares().size(), 1u);
    EXPECT_EQ(Image::Load(m_data.File("screenshot.png"))->GetWidth(), 200);

    share.ShareScreenshotWithText("part", "s", "u", m_tl, m_tr, m_bl, m_br);
    Frames(5);
    const auto shares = NativeShare::RecordedShares();
    // The recorded list still holds the whole-screen share, so the region share is at index 1.
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_EQ(shares[1].body, "part");
    EXPECT_EQ(Image::Load(shares[1].imagePath)->GetWidth(), 80);
}

TEST_F(WzNativeShareTest, TimedScreenshotIsNamedByTheLocalTimeAndSavedScreenshotsCanBeCleared)
{
    // A fixed clock makes the file name predictable: 7 March 2026, 8:05:09 becomes
    // 07-03-2026_08:05:09, day first and padded with zeros.
    Clock::UseManual(DateTime::FromParts(2026, 3, 7, 8, 5, 9));
    WzNativeShare& share = Share();
    share.Screenshot();
    Frames(5);
    const std::string timed = m_data.File("07-03-2026_08:05:09_screenshot.png");
    EXPECT_TRUE(FileSystem::Exists(timed));
    const auto shares = NativeShare::RecordedShares();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].imagePath, timed);
    EXPECT_EQ(shares[0].body, "");

    GameObject* object = GameObject::Create("TestShare");
    auto* test = object->AddComponent<TestShare>();
    // Only the file name is set here, so the text and subject checked below come from TestShare
    // itself.
    test->ScreenshotName = "test.png";
    test->Share();
    Frames(5);
    ASSERT_EQ(NativeShare::RecordedShares().size(), 2u);
    EXPECT_EQ(NativeShare::RecordedShares()[1].body, "Test text");
    EXPECT_EQ(NativeShare::RecordedShares()[1].subject, "Test subject.");
    EXPECT_EQ(test->TimedFileName(), "07-03-2026_08:05:09_test.png");

    // A file of another type shows that clearing removes the PNG files and not the whole folder
    // content.
    ASSERT_TRUE(FileSystem::WriteAll(m_data.File("keep.txt"), "x"));
    share.ClearSavedScreenShots();
    EXPECT_EQ(FileSystem::List(m_data.Path(), "*.png"), std::vector<std::string> {});
    EXPECT_TRUE(FileSystem::Exists(m_data.File("keep.txt")));
    EXPECT_FALSE(NativeReviewRequest::RequestReview());
}

TEST_F(WzNativeShareTest, OneShareComponentPerProcess)
{
    WzNativeShare& first = Share();
    WzNativeShare::Initialize();
    EXPECT_EQ(WzNativeShare::I.Get(), &first);
    EXPECT_EQ(first.GetGameObject().GetName(), "WzNativeShare");
    GameObject* other = GameObject::Create("Other");
    // A second component added by hand must be gone after one frame, without taking over the
    // shared instance.
    other->AddComponent<WzNativeShare>();
    Frames(1);
    EXPECT_EQ(WzNativeShare::I.Get(), &first);
    EXPECT_EQ(SceneManager::FindObjectsOfType<WzNativeShare>().size(), 1u);
}

TEST_F(WzNativeShareTest, FlashScreenshotIsWrittenAtTheEndOfTheFrame)
{
    GameObject* object = GameObject::Create("Helper");
    auto* helper = object->AddComponent<WzScreenShotHelper>();
    // The bottom right marker stays unset: the other three fix the rectangle, and the capture is
    // still 80 pixels wide.
    helper->m_topLeft = m_tl;
    helper->m_topRight = m_tr;
    helper->m_bottomLeft = m_bl;
    (void)helper->StartRoutine(helper->TakeScreenshot2());
    // Starting the routine already runs it up to its wait, so the flag is set before any frame
    // passes.
    EXPECT_TRUE(helper->m_isProcessing);
    Frames(1);
    EXPECT_FALSE(helper->m_isProcessing);
    // This routine writes sceenshot.png, a different file from the screenshot.png of the other
    // captures, so the two do not overwrite each other.
    EXPECT_EQ(helper->m_screenShotPath, m_data.File("sceenshot.png"));
    EXPECT_EQ(Image::Load(helper->m_screenShotPath)->GetWidth(), 80);
}

} // namespace
