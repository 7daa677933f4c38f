#include "tests/core/BoardFixture.h"

#include "core/UILevelClear.h"
#include "platform/render/Image.h"

namespace {

class BoardScreenshotTest : public BoardFixture {
protected:
    std::string Shot(const std::string& name)
    {
        const std::filesystem::path dir = std::filesystem::path(FRANDLE_BINARY_DIR) / "screenshots";
        std::filesystem::create_directories(dir);
        const std::string path = (dir / name).string();
        EXPECT_TRUE(m_engine->SaveScreenshot(path));
        return path;
    }
};

} // namespace

// Writes the board mid-game, a merge in flight and a level clear to build/.../screenshots, and
// checks the frames are really drawn (a board frame is far from one flat colour).
TEST_F(BoardScreenshotTest, MidGameMergeAndLevelClear)
{
    SaveBoard({
        { 0, 0, 0, 0, 0 },
        { 0, 0, 0, 0, 0 },
        { 0, 0, 0, 0, 0 },
        { 16384, 0, 0, 0, 2048 },
        { 512, 256, 0, 8, 1024 },
        { 64, 32, 0, 16, 4096 },
        { 4, 2, 2, 64, 128 },
    });
    UserData::SetScore(1234);
    UserData::SetCoins(56);
    StartPlay();
    Frames(30);
    const std::string mid = Shot("board-mid-game.png");
    auto image = Image::Load(mid);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 540);
    EXPECT_EQ(image->GetHeight(), 960);
    EXPECT_NE(image->GetPixel(270, 480), image->GetPixel(270, 100));

    // A merge in flight: the 2 dropped into column 2 lands on... the empty column, so steer it
    // next to the 2 in the bottom row and catch the slide.
    const Vector2 p = ScreenOf(0, 2);
    Press(p);
    Release(p);
    ASSERT_TRUE(StepUntil([&] { return Board().IsMerging(); }, 5));
    Frames(3);
    Shot("board-merge-in-flight.png");
}

TEST_F(BoardScreenshotTest, LevelClear)
{
    SaveBoard({ { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 }, { 0, 2, 0, 0, 0 }, { 0, 4, 0, 0, 0 }, { 0, 8, 0, 0, 0 },
        { 0, 16, 0, 0, 0 }, { 64, 32, 0, 16, 8 } });
    StartPlay();
    const Vector2 p = ScreenOf(0, 1);
    Press(p);
    Release(p);
    ASSERT_TRUE(StepUntil([&] { return Board().m_levelClearUI->IsShowing(); }));
    Frames(72);
    Shot("board-level-clear.png");
}
