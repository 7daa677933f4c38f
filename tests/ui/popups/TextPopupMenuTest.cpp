/*
 * Checks the notice popup, which shows either a short text or the rules panel and can hand over to
 * another page when closed. The tests open it with ShowText or ShowCrownRule, tap its button, and
 * look at the notice, the waiting page and the raycaster of the game page it blocks.
 */
#include "tests/ui/popups/PopupFixture.h"

#include "data/WzText.h"

class TextPopupMenuTest : public PopupFixture {
protected:
    std::string TextOf(const Handle<WzText>& text) { return text ? text->GetText().value_or("<none>") : "<missing>"; }
    bool RulesShown() { return notice->m_crownRule && notice->m_crownRule->IsActiveSelf(); }
};

TEST_F(TextPopupMenuTest, GotItClosesAtOnceAndEnablesTheWaitingPage)
{
    ASSERT_NE(notice, nullptr);
    PagePopup* next = AddPage<PagePopup>("Next");
    // The page starts disabled, so finding it enabled later can only come from the notice's
    // button.
    next->Enable(false);
    for (UIPage* waiting : { static_cast<UIPage*>(next), static_cast<UIPage*>(nullptr) }) {
        SCOPED_TRACE(waiting ? "with a next page" : "without one");
        notice->ShowText("ADS NOT AVAILABLE!", "OK", waiting);
        EXPECT_EQ(TextOf(notice->m_popupText), "ADS NOT AVAILABLE!");
        EXPECT_EQ(TextOf(notice->m_buttonText), "OK");
        EXPECT_FALSE(RulesShown());
        EXPECT_TRUE(notice->IsModalUI());
        EXPECT_FALSE(RaycasterOn(game)) << "the page below is blocked";
        Frames(30);

        Tap(CORNER);
        EXPECT_TRUE(game->clicks.empty());
        EXPECT_TRUE(notice->IsEnabled()) << "only the button closes it";

        const int clicksBefore = clickSounds;
        TapButton(notice, "GotItButton");
        EXPECT_FALSE(notice->IsEnabled());
        EXPECT_FALSE(notice->IsShowing()) << "gone at once, no fade";
        EXPECT_EQ(clickSounds, clicksBefore + 1);
        EXPECT_EQ(next->IsEnabled(), waiting != nullptr);
        EXPECT_TRUE(RaycasterOn(game));
        // Put back for the round without a next page, which expects this page to stay disabled.
        next->Enable(false);
        Frames(30);
    }
}

TEST_F(TextPopupMenuTest, RulesPanelReplacesTheTextAndTheNextNoticeHidesItAgain)
{
    notice->ShowText("Hello", "FINE", nullptr);
    // Called while the first notice is still open, so the panel has to replace the text and the
    // caption in place.
    notice->ShowCrownRule(game);
    EXPECT_EQ(TextOf(notice->m_popupText), "");
    EXPECT_EQ(TextOf(notice->m_buttonText), "GOT IT");
    EXPECT_TRUE(RulesShown());
    EXPECT_TRUE(notice->IsEnabled());
    Frames(30);
    // Disabled by hand so that the tap has something to enable.
    game->Enable(false);
    TapButton(notice, "GotItButton");
    EXPECT_TRUE(game->IsEnabled()) << "the rules' next page";

    notice->ShowText("ADS NOT AVAILABLE!", "OK", nullptr);
    EXPECT_FALSE(RulesShown());
    // Read before a frame has run: the alpha must restart near zero instead of keeping the value
    // it had when the notice was closed.
    EXPECT_LT(notice->m_canvasGroup->GetAlpha(), 0.01f) << "a reopened notice fades in again";
    Frames(30);
    EXPECT_GT(notice->m_canvasGroup->GetAlpha(), 0.9f);
}
