#include "tests/core/BoardFixture.h"

#include "core/TileAnim.h"
#include "core/UILevelClear.h"
#include "platform/render/Image.h"

namespace {

class BoardScreenshotTest : public BoardFixture {
protected:
    BoardScreenshotTest() { m_surface = PHONE_SURFACE; }

    // Draws the next frame and writes it as PNG to build/.../screenshots.
    std::string Shot(const std::string& name)
    {
        DrawnFrame();
        const std::filesystem::path dir = std::filesystem::path(FRANDLE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(m_engine->SaveScreenshot(path));
        return path;
    }
    static std::optional<Image> Read(const std::string& path)
    {
        auto image = Image::Load(path);
        EXPECT_TRUE(image) << path;
        if (image) {
            EXPECT_EQ(image->GetWidth(), PHONE_SURFACE.width) << path;
            EXPECT_EQ(image->GetHeight(), PHONE_SURFACE.height) << path;
        }
        return image;
    }
    // The picture's pixel at a screen point (screen y counts up from the bottom).
    static Rgba8 PixelAt(const Image& image, Vector2 screen)
    {
        return image.GetPixelYUp(static_cast<int>(screen.x), static_cast<int>(screen.y));
    }
    static int Brightness(Rgba8 p) { return p.r + p.g + p.b; }
};

} // namespace

// The board mid-game, then a merge caught while the folded blocks slide into the landed one.
TEST_F(BoardScreenshotTest, MidGameAndAMergeInFlight)
{
    SaveBoard({
        { 0, 0, 0, 0, 0 },
        { 0, 0, 0, 0, 0 },
        { 0, 0, 0, 0, 0 },
        { 16384, 0, 0, 0, 2048 },
        { 512, 256, 0, 8, 1024 },
        { 64, 32, 0, 16, 4096 },
        { 4, 2, 0, 2, 128 },
    });
    UserData::SetScore(1234);
    UserData::SetCoins(56);
    StartPlay();
    Frames(30);
    const std::string mid = Shot("board-mid-game.png");
    auto image = Read(mid);
    ASSERT_TRUE(image);
    // Drawn for real: an empty slot, a block and the backdrop all differ.
    EXPECT_NE(PixelAt(*image, ScreenOf(1, 1)), PixelAt(*image, ScreenOf(6, 0)));
    EXPECT_NE(PixelAt(*image, ScreenOf(1, 1)), image->GetPixel(5, 5));

    // The 2 dropped into the empty middle column lands between the two 2s of the bottom row, and
    // both slide into it at once.
    Press(ScreenOf(0, 2));
    Release(ScreenOf(0, 2));
    ASSERT_TRUE(StepUntil([&] { return Board().IsMerging(); }, 5));
    Frames(1);
    const float left = Cell(6, 1).GetAnim()->GetTransform().GetPosition().x;
    const float right = Cell(6, 3).GetAnim()->GetTransform().GetPosition().x;
    const float middle = Cell(6, 2).GetTransform().GetPosition().x;
    EXPECT_GT(left, ScreenOf(6, 1).x + 5) << "the left 2 is on its way";
    EXPECT_LT(left, middle - 5) << "and not there yet";
    EXPECT_LT(right, ScreenOf(6, 3).x - 5);
    EXPECT_GT(right, middle + 5);
    Read(Shot("board-merge-in-flight.png")); // halfway
}

// The level clear while the win page holds it: the winning block in the centre over the dimmed
// board, the caption and the win burst.
TEST_F(BoardScreenshotTest, LevelClear)
{
    bool winPageOpen = false;
    BoardHooks::showWinPage = [&] { winPageOpen = true; };
    BoardHooks::isWinPageEnabled = [&] { return winPageOpen; };
    SaveBoard({ { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 2, 0, 0, 0 }, { 0, 4, 0, 0, 0 }, { 0, 8, 0, 0, 0 },
        { 0, 16, 0, 0, 0 }, { 64, 32, 0, 16, 8 } });
    StartPlay();
    const Vector2 emptySlot = ScreenOf(1, 4);
    DrawnFrame();
    const std::optional<Image> before = m_engine->GetRenderer().ReadPixels();
    ASSERT_TRUE(before);

    Press(ScreenOf(0, 1));
    Release(ScreenOf(0, 1));
    UILevelClear& clear = *Board().m_levelClearUI;
    ASSERT_TRUE(StepUntil([&] { return winPageOpen; }));
    Frames(20);
    ASSERT_TRUE(clear.m_bgHolder->IsActiveSelf()) << "the background shows while the win page is open";
    EXPECT_EQ(clear.m_orderTile->GetNumber(), 128);
    auto image = Read(Shot("board-level-clear.png"));
    ASSERT_TRUE(image);
    EXPECT_LT(Brightness(PixelAt(*image, emptySlot)), Brightness(PixelAt(*before, emptySlot))) << "the board is dimmed";

    // Closing the win page lets the tile fly into the target display and the next level load.
    winPageOpen = false;
    LevelManager* level = LevelManager::I();
    EXPECT_TRUE(StepUntil([&] { return LevelManager::I() && LevelManager::I() != level; }));
    BoardHooks::showWinPage = nullptr;
    BoardHooks::isWinPageEnabled = nullptr;
}
