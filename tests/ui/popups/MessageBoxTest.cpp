/*
 * Drives the message box the way a player would: opens it with up to three answers over a live
 * game page, taps screen points, and checks which answer reaches the receiver. A test opens the
 * box through ShowMessage, runs frames so the layout is current, then taps; the receiver records
 * the answer with the id given at opening. Closing happens in two steps, which the tests check
 * apart: IsEnabled drops with the answer, while IsShowing is checked once more frames have run.
 */
#include "tests/ui/popups/PopupFixture.h"

#include "data/WzText.h"
#include "data/theLocalizer.h"
#include "platform/ui/RichText.h"

class MessageBoxTest : public PopupFixture {
protected:
    std::string TextOf(const Handle<WzText>& text) { return text ? text->GetText().value_or("<none>") : "<missing>"; }
    bool Shown(const Handle<RectTransform>& button) { return button && button->GetGameObject().IsActiveSelf(); }
    Vector2 At(const Handle<RectTransform>& button) { return button->GetAnchoredPosition(); }
};

TEST_F(MessageBoxTest, OkOnlyShowsTheFirstButtonAndATapOnTheDimmedBackgroundAnswersOk)
{
    ASSERT_NE(box, nullptr);
    box->ShowMessage("Quit?", "Your progress is saved.", MB::OK, MB::INVALID, MB::INVALID, game, "quit");
    EXPECT_TRUE(Shown(box->m_primaryButton));
    EXPECT_FALSE(Shown(box->m_secondaryButton));
    EXPECT_FALSE(Shown(box->m_tertiaryButton));
    EXPECT_EQ(TextOf(box->m_titleText), "Quit?");
    EXPECT_EQ(TextOf(box->m_messageText), "Your progress is saved.");
    EXPECT_TRUE(UIHandler::I()->HaveModalNode());
    Frames(30);

    // The label lies on the card, so this tap proves the card shields the background behind it,
    // which would otherwise answer OK.
    Tap(CentreOf(box, "MessageText"));
    EXPECT_TRUE(box->IsEnabled()) << "the card itself answers nothing";
    EXPECT_TRUE(game->answers.empty());

    // CORNER is also the centre of the game page's 160 x 160 PlayButton, so this one tap checks
    // both that the background answers and that the page below stays blocked.
    Tap(CORNER);
    ASSERT_EQ(game->answers.size(), 1u);
    EXPECT_EQ(game->answers[0], std::make_pair(MB::OK, std::string("quit")));
    EXPECT_TRUE(game->clicks.empty()) << "the game page's button under the dimming got nothing";
    EXPECT_FALSE(box->IsEnabled());
    EXPECT_FALSE(UIHandler::I()->HaveModalNode());
    Frames(60);
    EXPECT_FALSE(box->IsShowing());

    Tap(CORNER);
    EXPECT_EQ(game->clicks, (std::vector<std::string> { "PlayButton" })) << "the page below takes touches again";
}

TEST_F(MessageBoxTest, DimmedBackgroundAnswersNothingWhileTheFirstButtonIsHidden)
{
    // With INVALID in the first place the background has no answer to give, so the player must
    // choose one of the two side buttons.
    box->ShowMessage("Pick one", "", MB::INVALID, MB::YES, MB::NO, game, "pick");
    Frames(30);
    Tap(CORNER);
    EXPECT_TRUE(game->answers.empty());
    EXPECT_TRUE(box->IsEnabled());
    EXPECT_TRUE(game->clicks.empty()) << "still modal";
}

TEST_F(MessageBoxTest, SideButtonsSitAtTheirPlacesOrInTheMiddleWithLocalisedCaptions)
{
    // The expected places are read from the box itself, so the test keeps holding if the template
    // moves its buttons.
    const Vector2 second = box->m_vSecondaryOrgPos.XY();
    const Vector2 third = box->m_vTertiaryOrgPos.XY();
    // A button left alone belongs halfway between the two places; with places at x = -100 and x =
    // 100, for example, that is x = 0.
    const Vector2 middle = (second + third) * 0.5f;
    ASSERT_NE(second, third) << "the template puts them side by side";
    EXPECT_EQ(theLocalizer::I().GetText("MB_NO"), "NO");

    struct Case {
        MB primary, secondary, tertiary;
        bool secondShown, thirdShown;
        Vector2 secondAt, thirdAt;
        const char* secondCaption;
        const char* thirdCaption;
    };
    // A hidden side button is expected at its own place, not in the middle. In the first row only
    // the second button shows, so it moves to the middle while the hidden third stays at its
    // original position. Rows follow one another on the same box, so they also prove that a button
    // middled by one row returns to its place in a later one.
    const Case cases[] = {
        { MB::YES, MB::NO, MB::INVALID, true, false, middle, third, "NO", nullptr },
        { MB::YES, MB::INVALID, MB::CANCEL, false, true, second, middle, nullptr, "CANCEL" },
        { MB::OK, MB::LATER, MB::WATCH, true, true, second, third, "LATER", "WATCH" },
        { MB::INVALID, MB::RETRY, MB::INVALID, true, false, middle, third, "RETRY", nullptr },
        { MB::YES, MB::INVALID, MB::INVALID, false, false, second, third, nullptr, nullptr },
        // An answer without a caption key leaves the caption as it was and does not fault.
        { MB::OK, MB::COUNT, MB::INVALID, true, false, middle, third, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(MBName(c.primary)) + "/" + MBName(c.secondary) + "/" + MBName(c.tertiary));
        // The dash marks a caption nobody has set. A null caption in the table means the dash must
        // survive ShowMessage, which also stops a caption from the previous row passing by
        // accident.
        box->SetSecondaryText("-");
        box->SetTertiaryText("-");
        box->ShowMessage("Title", "Message", c.primary, c.secondary, c.tertiary, game, "id");
        for (int frame = 0; frame < 2; ++frame) { // as shown, and after the per-frame placement
            EXPECT_EQ(Shown(box->m_primaryButton), c.primary != MB::INVALID);
            EXPECT_EQ(Shown(box->m_secondaryButton), c.secondShown);
            EXPECT_EQ(Shown(box->m_tertiaryButton), c.thirdShown);
            EXPECT_EQ(At(box->m_secondaryButton), c.secondAt);
            EXPECT_EQ(At(box->m_tertiaryButton), c.thirdAt);
            EXPECT_EQ(TextOf(box->m_secondaryText), c.secondCaption ? c.secondCaption : "-");
            EXPECT_EQ(TextOf(box->m_tertiaryText), c.thirdCaption ? c.thirdCaption : "-");
            Frames(1);
        }
    }
}

TEST_F(MessageBoxTest, TapOnTheMiddledSecondButtonAnswersNo)
{
    box->ShowMessage("Restart?", "", MB::YES, MB::NO, MB::INVALID, game, "restart");
    Frames(30);
    // The position is taken from the laid-out bounds, so it has to be read after frames have run
    // with the button in the middle.
    const Vector2 centre = CentreOf(box, "SecondaryButton");
    const Vector2 card = CentreOf(box, "Panel");
    EXPECT_NEAR(centre.x, card.x, 0.5f) << "centred under the card";
    Tap(centre);
    ASSERT_EQ(game->answers.size(), 1u);
    EXPECT_EQ(game->answers[0], std::make_pair(MB::NO, std::string("restart")));
    EXPECT_FALSE(box->IsEnabled());
}

TEST_F(MessageBoxTest, WithoutAReceiverAnAnswerJustCloses)
{
    // Both rounds use the same box, so the second also shows that it can be opened again after
    // closing without a receiver.
    for (bool destroyedReceiver : { false, true }) {
        SCOPED_TRACE(destroyedReceiver ? "receiver destroyed before the answer" : "no receiver");
        UIPage* receiver = nullptr;
        if (destroyedReceiver) {
            GameObject* other = GameObject::Create("Other");
            receiver = other->AddComponent<GamePage>();
            box->ShowMessage("Hi", "", MB::OK, MB::INVALID, MB::INVALID, receiver, "gone");
            // The receiver goes after the box has been told about it and before the tap, so the
            // answer finds a page that no longer exists; the box must close without calling it.
            GameObject::Destroy(other);
        } else {
            box->ShowMessage("Hi", "", MB::OK, MB::INVALID, MB::INVALID, nullptr, "");
        }
        Frames(30);
        TapButton(box, "PrimaryButton");
        EXPECT_FALSE(box->IsEnabled());
        EXPECT_TRUE(game->answers.empty());
        Frames(60);
        EXPECT_FALSE(box->IsShowing());
    }
}

// An answer closes the box even when the receiver reopens it from inside the answer.
class ChainingPage final : public UIPage {
public:
    std::vector<MB> answers;
    void OnMessageReceiver(MB mbSent, const std::string& id) override
    {
        answers.push_back(mbSent);
        if (id == "first") {
            // The new message carries the id "second", so an answer to it would not open a third
            // one.
            UIWzMessageBox::instance->ShowMessage("Sure?", "", MB::YES, MB::NO, MB::INVALID, this, "second");
        }
    }
};

TEST_F(MessageBoxTest, AnAnswerClosesTheBoxEvenWhenTheReceiverReopensIt)
{
    GameObject* holder = GameObject::Create("Chain");
    auto* chain = holder->AddComponent<ChainingPage>();
    box->ShowMessage("Leave?", "", MB::OK, MB::INVALID, MB::CANCEL, chain, "first");
    Frames(30);
    TapButton(box, "TertiaryButton");
    EXPECT_EQ(chain->answers, (std::vector<MB> { MB::CANCEL }));
    EXPECT_FALSE(box->IsEnabled()) << "the answer disables the box after the receiver has run";
    Frames(60);
    EXPECT_FALSE(box->IsShowing());
    // Checked again after the closing frames: the nested ShowMessage must not bring a second
    // answer to the receiver.
    EXPECT_EQ(chain->answers, (std::vector<MB> { MB::CANCEL }));
}
