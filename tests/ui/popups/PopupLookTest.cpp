#include "tests/ui/popups/PopupFixture.h"

#include <filesystem>

#include "platform/runtime/Clock.h"
#include "platform/ui/RichText.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/WzTextPopupHandler.h"

// Draws every popup over a game screen at 540 x 960 and writes the frames to
// build/.../screenshots/popups, so a person can look at them; checks the few pixels that make a
// popup readable: the card in the middle and the dimmed game around it.
class PopupLookTest : public PopupFixture {
protected:
    void PrepareOutput() override { UseRenderer(540, 960); }

    // A stand-in game screen: the board's night-blue backdrop with a few bright tiles and a score.
    void DecorateGamePage() override
    {
        UiImage* backdrop = UiFactory::CreateImage("Backdrop", game->GetTransform(), Color::White());
        backdrop->SetGradient(QuadColors::Vertical(Color::FromRgb(0x151833), Color::FromRgb(0x2B2F5E)));
        backdrop->SetRaycastTarget(false);
        backdrop->GetGameObject().GetTransform().SetAsFirstSibling();
        const uint32_t colours[] = { 0xF7B267, 0x9AD1F5, 0xA4161A, 0xFFE066, 0x5B2A86, 0x9BE3C9, 0xF4A6C6 };
        for (int n = 0; n < 14; ++n) {
            UiImage* tile = UiFactory::CreatePanel("Tile" + std::to_string(n), game->GetTransform(),
                                                   Color::FromRgb(colours[n % 7]), 22);
            tile->SetRaycastTarget(false);
            tile->GetRectTransform().Place({ 0, 0 }, { 180, 180 }, { 80.f + 190 * float(n % 5), 160.f + 190 * float(n / 5) });
            RichText* number = UiFactory::CreateText("N", tile->GetTransform(), std::to_string(2 << n), 64, Color::White());
            number->SetAutoSize(true, 30);
        }
        UiFactory::CreateText("Score", game->GetTransform(), "<b>SCORE 12480</b>", 80, Color::White(),
                              Alignment::UpperCenter)
            ->GetRectTransform()
            .Stretch(0, 0, 0, 90);
    }

    Rgba8 PixelAt(Vector2 screen)
    {
        std::optional<Image> frame = Frame();
        EXPECT_TRUE(frame.has_value());
        return frame ? frame->GetPixelYUp(int(screen.x), int(screen.y)) : Rgba8 { };
    }

    void Save(const std::string& name)
    {
        const std::filesystem::path dir = std::filesystem::path(FRANDLE_BINARY_DIR) / "screenshots" / "popups";
        std::filesystem::create_directories(dir);
        ASSERT_TRUE(renderer->SavePng((dir / (name + ".png")).string()));
    }

    // The popup reads well: its card is drawn in the middle, the game around it is dimmed.
    void ExpectCardOverDimmedGame(UIPage* page)
    {
        const Rgba8 card = PixelAt(cardPoint);
        const Rgba8 expected = Rgba8::FromColor(PopupStyle::CARD);
        EXPECT_NEAR(card.r, expected.r, 3);
        EXPECT_NEAR(card.g, expected.g, 3);
        EXPECT_NEAR(card.b, expected.b, 3);
        const Rgba8 dimmed = PixelAt(tilePoint);
        EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, (undimmed.r + undimmed.g + undimmed.b) / 2) << page->GetName();
    }

    void SetUp() override
    {
        PopupFixture::SetUp();
        Frames(60); // the game page has faded in fully
        undimmed = PixelAt(tilePoint);
    }

    // Near the lower-left corner of the first row's fourth tile (a yellow one), clear of its number.
    const Vector2 tilePoint { (80 + 190 * 3 + 24) / 2.f, (160 + 24) / 2.f };
    // A point of every card's left margin, clear of labels and buttons.
    const Vector2 cardPoint { 62, 480 };
    Rgba8 undimmed { };
};

TEST_F(PopupLookTest, MessageBoxes)
{
    ASSERT_GT(undimmed.r + undimmed.g, 400) << "the bright tile behind the popup";
    box->ShowMessage("Leave the game?", "Your board is saved and\nwaits for you.", MB::OK, MB::INVALID, MB::INVALID, game, "");
    Frames(40);
    Save("message_box_ok");
    ExpectCardOverDimmedGame(box);

    box->ShowMessage("Restart level?", "Your score on this level\nwill be lost.", MB::YES, MB::NO, MB::INVALID, game, "");
    Frames(40);
    Save("message_box_yes_no");

    box->ShowMessage("Out of moves", "Watch a short video to keep\nplaying, or try again later.", MB::CONTINUE, MB::WATCH,
                     MB::LATER, game, "");
    Frames(40);
    Save("message_box_three");
    ExpectCardOverDimmedGame(box);
}

TEST_F(PopupLookTest, Notice)
{
    notice->ShowText("ADS NOT AVAILABLE!", "OK", nullptr);
    Frames(40);
    Save("notice");
    ExpectCardOverDimmedGame(notice);

    TapButton(notice, "GotItButton");
    notice->ShowCrownRule(nullptr);
    Frames(40);
    Save("notice_rules");
}

TEST_F(PopupLookTest, RatePopupStagesAreVisibleWhileTheGameStandsStill)
{
    SettingsStore::I().SetInt("rating_pop_up", 1);
    SettingsStore::I().SetInt("please_rate_pop_up", 1);
    ASSERT_TRUE(UIWzRatePopup::ShowRatePopup());
    Frames(40);
    EXPECT_EQ(Clock::TimeScale(), 0.f);
    Save("rate_popup_like");
    ExpectCardOverDimmedGame(rate);

    TapButton(rate, "YesButton");
    ASSERT_TRUE(UIWzRatePopup::ShowRatePopup());
    Frames(40);
    EXPECT_EQ(Clock::TimeScale(), 0.f);
    Save("rate_popup_rate");
    ExpectCardOverDimmedGame(rate);
}

TEST_F(PopupLookTest, RateMenu)
{
    rateMenu->Enable(true);
    Frames(40);
    Save("rate_menu");
    ExpectCardOverDimmedGame(rateMenu);
}

TEST_F(PopupLookTest, FloatingTexts)
{
    BuildTextPopupLayer(nullptr, 4); // its own root canvas: the page manager's children are pages
    Frames(1);
    WzTextPopupHandler* texts = WzTextPopupHandler::I();
    ASSERT_NE(texts, nullptr);
    texts->ShowText({ 200, 500, 0 }, "+128", Color::FromRgb(0xFFE066), 30);
    Frames(10);
    texts->ShowText({ 340, 380, 0 }, "COMBO x3", Color::FromRgb(0x9BE3C9), 30);
    Frames(15);
    Save("floating_texts");
}
