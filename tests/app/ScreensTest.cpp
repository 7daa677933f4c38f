// Draws the game's main screens at phone size and keeps the frames as PNG, so a person can look at
// them (build/<preset>/screenshots/). Each frame must show what a player sees: the page's buttons
// drawn where the layout puts them, in their face colour, with their captions' text on them.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>

#include "tests/app/GameEngineFixture.h"
#include "ads/WzAdsHandler.h"
#include "ads/WzGARemoteCfgs.h"
#include "app/CommandLine.h"
#include "app/GameSetup.h"
#include "core/GameEvents.h"
#include "core/HomeManager.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "crosspromo/WzCrossPromotionHandler.h"
#include "framework/startup/LoadingGame.h"
#include "framework/startup/WzGameLoader.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Clock.h"
#include "platform/runtime/Input.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/SceneManager.h"
#include "tests/platform/store/TempFolder.h"
#include "ui/FadeOutScreen.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"
#include "ui/UILose.h"
#include "ui/UIPause.h"
#include "ui/popups/UITextPopupMenu.h"
#include "ui/popups/UIWzRatePopup.h"
#include "platform/render/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UiImage.h"
#include "ui/UIHud.h"
#include "ui/UiStyle.h"

namespace {

// Keep saves the current screen and reads its pixels into frame. The Expect helpers measure that
// stored frame, not the live screen, so Keep has to run again after each change of page and before
// its checks.
class Screens : public GameEngineFixture {
protected:
    void SetUp() override
    {
        StartEngine(540, 960);
        std::filesystem::create_directories(Dir());
    }
    static std::string Dir() { return FRANDLE_BINARY_DIR "/screenshots"; }
    void Keep(const std::string& name)
    {
        const std::string path = Dir() + "/" + name + ".png";
        ASSERT_TRUE(engine->SaveScreenshot(path));
        // The size only rules out an empty or cut-off file; the picture itself is judged from the
        // pixels below.
        EXPECT_TRUE(std::filesystem::file_size(path) > 1000) << path;
        frame = engine->GetRenderer().ReadPixels();
        ASSERT_TRUE(frame);
    }

    // The first T in the page's subtree with this name, or null when there is none.
    template<typename T>
    static T* Named(UIPage& page, std::string_view name)
    {
        for (T* c : page.GetGameObject().GetComponentsInChildren<T>()) {
            if (c->GetName() == name) {
                return c;
            }
        }
        return nullptr;
    }
    // Sum of the channel differences on a 0 to 1 scale, alpha left out: 0 is equal, 3 is black
    // against white. For (255, 128, 0) against (1, 0.5, 0) it is about 0.002.
    static float Distance(Rgba8 a, Color b)
    {
        return std::fabs(a.r / 255.f - b.r) + std::fabs(a.g / 255.f - b.g) + std::fabs(a.b / 255.f - b.b);
    }
    // Pixels of `rect` (screen pixels, y up) within a small distance of `color`.
    int CountNear(const Rect& rect, Color color, float tolerance = 0.12f) const
    {
        int count = 0;
        // Both ends are cut to whole pixels and the upper one is excluded: x 10.6 with width 5
        // scans columns 10 to 14. Pixels outside the frame are skipped, so a rectangle partly off
        // screen just counts fewer.
        for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
            for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
                if (x >= 0 && y >= 0 && x < frame->GetWidth() && y < frame->GetHeight() && Distance(frame->GetPixelYUp(x, y), color) < tolerance) {
                    ++count;
                }
            }
        }
        return count;
    }
    // A button is drawn where its rectangle is: its face colour fills the side of it (clear of the
    // caption and icon), and its caption's colour shows in letter strokes over its middle.
    void ExpectButtonDrawn(UIPage& page, std::string_view name)
    {
        Button* button = Named<Button>(page, name);
        ASSERT_NE(button, nullptr) << name;
        const Rect r = button->GetComponent<RectTransform>()->GetWorldBounds();
        const Color face = button->GetComponent<UiImage>()->GetColor();
        // A strip near the left side. For a button of 200 by 80 at (100, 300) it starts at (106,
        // 328) and is 10 by 24, so about 144 of its 240 pixels must match the face. The wide
        // tolerance of 0.25 allows for shading.
        const Rect edge { r.x + r.width * 0.03f, r.y + r.height * 0.35f, r.width * 0.05f, r.height * 0.3f };
        EXPECT_GT(CountNear(edge, face, 0.25f), static_cast<int>(edge.width * edge.height * 0.6f)) << name << ": the face is drawn";
        // Sampled 4 pixels left of the button at half height, so a button under test must begin at
        // least that far inside the frame.
        const Rgba8 outside = frame->GetPixelYUp(static_cast<int>(r.x - 4), static_cast<int>(r.y + r.height * 0.5f));
        EXPECT_GT(Distance(outside, face), 0.2f) << name << ": and stands out from what is around it";
        // A button with no Text child, or with an empty caption, is judged by its face alone.
        if (Transform* text = button->GetTransform().Find("Text")) {
            RichText* caption = text->GetGameObject().GetComponent<RichText>();
            if (caption && !caption->GetText().empty()) {
                // A plain pixel count rather than a share of the box, because letter strokes cover
                // only part of it.
                EXPECT_GT(CountNear(text->GetGameObject().GetComponent<RectTransform>()->GetWorldBounds(), caption->GetColor()), 40)
                    << name << ": its caption \"" << caption->GetText() << "\" is drawn";
            }
        }
    }
    // A label's text is drawn in its colour inside its box.
    void ExpectLabelDrawn(RichText& label, int minPixels = 60)
    {
        // Callers raise minPixels for larger text, such as 400 for the home title, so that a few
        // stray pixels of the same colour do not pass.
        EXPECT_GT(CountNear(label.GetRectTransform().GetWorldBounds(), label.GetColor()), minPixels) << label.GetName() << " \""
            << label.GetText() << "\"";
    }

    // Empty until the first Keep; the pixel checks read it without testing for that.
    std::optional<Image> frame;
};

} // namespace

TEST_F(Screens, HomeGamePauseAndLose)
{
    UserData::Init();
    // Set before the home scene loads, and expected back twice: on the home page and in the BEST
    // line of the lose page.
    UserData::SetBestScore(2048);
    ASSERT_TRUE(SceneManager::LoadSceneNow(HomeManager::HOME_SCENE));
    engine->StepSeconds(1);
    UIHome& home = *UIHandler::I()->GetMenu<UIHome>();
    ASSERT_TRUE(UIHandler::I()->IsMenuEnabled(typeid(UIHome)));
    Keep("home");
    for (const char* name : { "PlayButton", "SoundButton", "VibrateButton", "RateButton" }) {
        ExpectButtonDrawn(home, name);
    }
    ExpectLabelDrawn(*Named<RichText>(home, "Title"), 400);
    ASSERT_NE(home.m_bestScoreText, nullptr);
    EXPECT_EQ(home.m_bestScoreText->GetText(), "2048");
    ExpectLabelDrawn(*home.m_bestScoreText);

    SceneManager::LoadScene(LevelManager::INGAME_SCENE);
    engine->StepSeconds(6);
    // The pause page and GameOver below need a game in play, so the test stops here if loading has
    // not reached Playing.
    ASSERT_TRUE(LevelManager::I() && LevelManager::I()->IsState(GameState::Playing));
    Keep("game");
    ExpectButtonDrawn(*UIHandler::I()->GetMenu<UIHud>(), "PauseButton");

    UIHandler::I()->GotoMenu<UIPause>(false, false);
    // Long enough for the panel to finish sliding in; in mid-slide the buttons would not yet be at
    // their resting places.
    engine->StepSeconds(1);
    ASSERT_TRUE(UIHandler::I()->IsMenuEnabled(typeid(UIPause)));
    Keep("pause");
    UIPause& pause = *UIHandler::I()->GetMenu<UIPause>();
    for (const char* name : { "ExitButton", "PlayButton", "HomeButton", "VibrateButton" }) {
        ExpectButtonDrawn(pause, name);
    }
    ExpectLabelDrawn(*Named<RichText>(pause, "Title"), 300);
    // Pause is taken off the menu stack before the game ends, so the lose page does not open on
    // top of it.
    UIHandler::I()->PopMenu();

    // Below the best score of 2048, so the best stays as it is and the two numbers on the lose
    // page can be told apart.
    UserData::SetScore(1536);
    LevelManager::I()->GameOver();
    engine->StepSeconds(1.5f);
    ASSERT_TRUE(UIHandler::I()->IsMenuEnabled(typeid(UILose)));
    Keep("lose");
    UILose& lose = *UIHandler::I()->GetMenu<UILose>();
    for (const char* name : { "RestartButton", "HomeButton" }) {
        ExpectButtonDrawn(lose, name);
    }
    EXPECT_EQ(lose.m_scoreText->GetText(), "1536");
    ExpectLabelDrawn(*lose.m_scoreText, 300);
    EXPECT_EQ(lose.m_bestScoreText->GetText(), "BEST: 2048");
    ExpectLabelDrawn(*lose.m_bestScoreText);
}

// Pages arrive with motion: the pause panel slides in and the notice pops, each time they open,
// and both come to rest where the layout puts them.
TEST_F(Screens, PagesSlideAndPopupsPopIn)
{
    SceneManager::LoadScene(LevelManager::INGAME_SCENE);
    engine->StepSeconds(6);
    ASSERT_TRUE(LevelManager::I() && LevelManager::I()->IsState(GameState::Playing));
    // The second visit shows that the motion starts over: the panel came to rest at 0 on the first
    // one and must be above 40 again.
    for (int visit = 0; visit < 2; ++visit) {
        UIHandler::I()->GotoMenu<UIPause>(false, false);
        // Only a few frames, to catch the panel still moving; a longer wait would find it at rest.
        engine->StepFrames(3);
        UIPause& pause = *UIHandler::I()->GetMenu<UIPause>();
        Transform& panel = pause.GetTransform().Find("Panel")->GetGameObject().GetTransform();
        EXPECT_GT(panel.localPosition.y, 40) << "visit " << visit << ": on its way in from above";
        engine->StepSeconds(1);
        EXPECT_NEAR(panel.localPosition.y, 0, 1) << "visit " << visit << ": at rest";
        UIHandler::I()->PopMenu();
        // Gives the closed page time to leave before the next visit opens it.
        engine->StepSeconds(1);
    }

    ASSERT_NE(UITextPopupMenu::instance, nullptr);
    UITextPopupMenu::instance->ShowText("ADS NOT AVAILABLE!", "OK", nullptr);
    engine->StepFrames(1);
    Transform& card = UITextPopupMenu::instance->GetTransform().Find("Panel")->GetGameObject().GetTransform();
    // After one frame the card must still be visibly smaller than full size; a second later its
    // scale must be 1 to within 0.001.
    EXPECT_LT(card.localScale.x, 0.95f) << "the notice pops in";
    engine->StepSeconds(1);
    EXPECT_NEAR(card.localScale.x, 1, 0.001f);
    // Kept only once the card has full size, since the button and label checks compare pixels with
    // its final bounds.
    Keep("notice");
    ExpectButtonDrawn(*UITextPopupMenu::instance, "GotItButton");
    ExpectLabelDrawn(*Named<RichText>(*UITextPopupMenu::instance, "PopupText"), 300);
}

// The rating popup shows the game's own icon, painted at start-up, not the template's stand-in.
TEST_F(Screens, TheRatingPopupShowsTheGamesOwnIcon)
{
    SceneManager::LoadScene(LevelManager::INGAME_SCENE);
    // One second is enough here: the icon and the popup have to exist, which the next two checks
    // confirm, but no level has to be in play.
    engine->StepSeconds(1);
    ASSERT_NE(WzGameLoader::GameIcon(), nullptr);
    ASSERT_NE(UIWzRatePopup::i, nullptr);
    // Its first stage opens on the second request of a process.
    UIWzRatePopup::ShowRatePopup();
    ASSERT_TRUE(UIWzRatePopup::ShowRatePopup());
    engine->StepFrames(2);
    UiImage* icon = UIWzRatePopup::i->m_gamIcon.Get();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetSprite(), WzGameLoader::GameIcon());
    // The popup has two icon images, and both must show the very sprite that GameIcon returns.
    EXPECT_EQ(UIWzRatePopup::i->m_gamIconRate.Get()->GetSprite(), WzGameLoader::GameIcon());
    UIWzRatePopup::i->Enable(false);
}
