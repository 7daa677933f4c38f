// The pages around the cash feature: the redeem page and its views, the sign-in page's rows and
// cycle, the continue popup stepping aside, the level-reward page, the cash holders.
#include "tests/cash/CashGameFixture.h"

#include "cash/UIContinuePlayingPopup.h"
#include "cash/UIPPRedeem.h"
#include "cash/UIWinPP.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/DailyRewardNode.h"
#include "ui/UIDailyRewardList.h"
#include "ui/UIHome.h"
#include "ui/UISign.h"

namespace {

// Drives the pages around the cash feature inside a running engine: a test loads the home scene,
// brings a page up through the page manager or by enabling it, presses buttons by name and steps
// frames before reading what is shown. Balances, free-offer counts and day counters are written
// straight into the stores the pages read, so state is set first and the page opened or refreshed
// afterwards. The long steps give page transitions time to settle, while steps of a few frames
// just let per-frame updates run.
class CashPages : public CashGameFixture {
protected:
    template<typename T>
    T& Page()
    {
        // The handler holds one instance of a page across opening and closing, so a reference
        // taken here stays usable after the page is popped and shown again.
        T* page = UIHandler::I()->GetMenu<T>();
        EXPECT_NE(page, nullptr);
        return *page;
    }
};

TEST_F(CashPages, TheRedeemPageReadsTheTargetAndWhatIsMissingWithTheFeatureOffAndOn)
{
    LoadHome();
    // The feature is still off, so the page is opened through the handler; its button on the home
    // page is hidden in this state.
    UIHandler::I()->GotoMenu<UIPPRedeem>(false, false);
    engine->StepSeconds(0.5f);
    UIPPRedeem& redeem = Page<UIPPRedeem>();
    ASSERT_TRUE(redeem.IsEnabled());
    // Nothing has been earned yet, so the missing amount equals the whole target of 100.00.
    EXPECT_EQ(redeem.m_needMoreText->GetText(), "100.00<size=85%> USD</size> more to cash out");
    EXPECT_NE(redeem.m_needText->GetText().find("100.00<size=85%> USD</size>"), std::string::npos) << redeem.m_needText->GetText();
    UIHandler::I()->PopMenu();
    engine->StepSeconds(0.5f);

    StartCash(RulesWith({ FixedRule("FreePP", 10) }));
    // Amounts are kept in cents: 1000 for the target less 250 earned leaves 750, printed as 7.50.
    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 250);
    engine->StepFrames(2);
    // Reached from the home page's cash button, which shows now that the feature is on.
    Press(Page<UIHome>(), "PaypalButton");
    engine->StepSeconds(0.6f);
    ASSERT_TRUE(redeem.IsEnabled());
    EXPECT_EQ(redeem.m_needMoreText->GetText(), "7.50<size=85%> USD</size> more to cash out");
    EXPECT_NE(redeem.m_needText->GetText().find("10.00<size=85%> USD</size>"), std::string::npos);
    EXPECT_EQ(UIPPRedeem::REDEEM_LIMIT, 1000);
    Keep("cash_redeem_page");

    // Exactly one view shows at a time, and the page always opens on its main view.
    struct Step {
        const char* button;
        const char* view;
    };
    // The order matters, because each press uses a button that belongs to the view the previous
    // step opened. The walk ends on the tips view, so the reopening further down has to bring back
    // the main view rather than find it still there.
    for (const Step step : { Step { "InfoButton", "RuleBar" }, Step { "RuleExitButton", "MainBar" }, Step { "CashOutButton", "TipsBar" },
             Step { "TipsExitButton", "MainBar" }, Step { "CashOutButton", "TipsBar" } }) {
        Press(redeem, step.button);
        // All three views are tested after each press, so a view left on underneath another one
        // fails too.
        for (const char* view : { "MainBar", "RuleBar", "TipsBar" }) {
            EXPECT_EQ(IsShown(redeem, view), std::string(view) == step.view) << step.button << " " << view;
        }
    }
    Press(redeem, "TipsGotItButton");
    engine->StepSeconds(0.6f);
    EXPECT_FALSE(redeem.IsEnabled());
    UIHandler::I()->GotoMenu<UIPPRedeem>(false, false);
    // One frame is enough here, as the choice of view is made on opening and does not wait for the
    // transition.
    engine->StepFrames(1);
    EXPECT_TRUE(IsShown(redeem, "MainBar"));
    EXPECT_FALSE(IsShown(redeem, "TipsBar"));

    QoAchievementManager().SetAchievement(QoAchievementManager::CASH_AMOUNT, 1300);
    // The page is already open, so its texts are refreshed by hand. 1000 less 1300 gives -300
    // cents, and the sign is kept instead of stopping at zero.
    redeem.UpdateTexts();
    EXPECT_EQ(redeem.m_needMoreText->GetText(), "-3.00<size=85%> USD</size> more to cash out") << "shown as it is once reached";
}

TEST_F(CashPages, SignInRowsMarkTheDaysSignedAndTodayAndTheCycleWraps)
{
    LoadHome();
    UISign& sign = Page<UISign>();
    ASSERT_EQ(sign.m_nodes.size(), 7u);
    struct Case {
        int day;
        const char* rows; // per row: T today, S signed (tick), L later (dimmed)
    };
    // The days rise from case to case because the counter can only be stepped forward. Day 3 reads
    // SSTLLLL: two rows signed, the third is today, four still to come.
    for (const Case c : { Case { 1, "TLLLLLL" }, Case { 3, "SSTLLLL" }, Case { 7, "SSSSSST" } }) {
        // The rows are filled when the page is enabled, so it is turned off before the day changes
        // and on again afterwards.
        sign.Enable(false);
        while (UserData::GetConsecutiveDays() != c.day) {
            UserData::IncreaseConsecutiveDays();
        }
        sign.Enable(true);
        for (int i = 0; i < 7; ++i) {
            const DailyRewardNode& node = *sign.m_nodes[static_cast<size_t>(i)].Get();
            const char want = c.rows[i];
            SCOPED_TRACE(std::to_string(c.day) + " row " + std::to_string(i));
            EXPECT_EQ(node.m_dayText->GetText(), "DAY " + std::to_string(i + 1));
            EXPECT_EQ(node.m_tickIcon->IsActiveSelf(), want == 'S');
            // Signed and later rows share the same dimmed alpha; the tick is what tells them
            // apart.
            EXPECT_FLOAT_EQ(node.m_canvasGroup->GetAlpha(), want == 'T' ? 1.f : DailyRewardNode::DIMMED_ALPHA);
            if (want == 'T') {
                EXPECT_TRUE(node.m_getButton->IsActiveSelf());
                EXPECT_TRUE(node.m_canvasGroup->IsInteractable());
            } else if (want == 'S') {
                EXPECT_FALSE(node.m_getButton->IsActiveSelf());
            }
        }
        if (c.day == 3) {
            // The picture needs the settled page, whereas the row checks above hold as soon as it
            // is enabled.
            engine->StepSeconds(0.6f);
            Keep("cash_sign_in");
        }
    }
    // Seven wraps to one: rows 2 to 7 dimmed, none ticked.
    UserData::IncreaseConsecutiveDays();
    EXPECT_EQ(UserData::GetConsecutiveDays(), 1);
    sign.Enable(true);
    // Starts at 1 because row 0 is today's row after the wrap.
    for (int i = 1; i < 7; ++i) {
        EXPECT_FALSE(sign.m_nodes[static_cast<size_t>(i)]->m_tickIcon->IsActiveSelf()) << i;
    }

    UIDailyRewardList& list = Page<UIDailyRewardList>();
    list.Enable(true);
    EXPECT_EQ(list.m_claimText->GetText(), "CLAIM DAY 1");
    // This index counts from one, in step with the day in the claim text, unlike the row indexes
    // above.
    EXPECT_EQ(list.m_currentDayIndex, 1);
    // The label sits inside the object that is shown or hidden, so the parent's state is the one
    // that matters.
    EXPECT_TRUE(list.m_claimText->GetTransform().GetParent()->GetGameObject().IsActiveSelf());
}

TEST_F(CashPages, ClaimAndExitBothOfferTheSignRewardAndANewDayShowsThePageOnce)
{
    LoadHome();
    StartCash(RulesWith({ FixedRule("FreePP", 10), FixedRule("Sign", 50) }));
    UserData::OpenGame();
    UserData::OpenGame();
    // With no free offers left, the reward is priced by the Sign rule at 50 cents, hence $0.50
    // below. A free offer would have used the FreePP rule and its 10 cents.
    SettingsStore::I().SetInt(UserData::FREE_USD_COLLECT_NUMBER, 0);
    for (const char* button : { "ClaimButton", "ExitButton" }) {
        SCOPED_TRACE(button);
        // Overwriting the stored day makes the next check take today as a new date, so each of the
        // two buttons gets a page of its own.
        UserData::SetLastDay("");
        UIPPAdd::ClearRaisedEvents();
        UISign::CheckDailyReward();
        UISign& sign = Page<UISign>();
        ASSERT_TRUE(sign.IsEnabled());
        // A second check while the page is up must leave it working; the press below still has to
        // raise exactly one event.
        UISign::CheckDailyReward();
        engine->StepSeconds(0.6f);
        Press(sign, button);
        EXPECT_FALSE(sign.IsShowing()) << "gone at once, without its fade";
        ASSERT_EQ(UIPPAdd::RaisedEvents(), std::vector<std::string> { "Sign" });
        ASSERT_TRUE(UIPPAdd::IsEnabled());
        EXPECT_EQ(UIPPAdd::I()->m_plusText->GetText(), "$0.50");
        Press(*UIPPAdd::I(), "NoThanksButton");
        engine->StepSeconds(0.6f);
        // The date was recorded when the page came up, so this check finds today already handled.
        UISign::CheckDailyReward();
        EXPECT_FALSE(sign.IsEnabled()) << "once per date";
    }
}

TEST_F(CashPages, TheContinuePopupStepsAsideWhileACashPopupIsOpen)
{
    LoadHome();
    StartCash(RulesWith({ FixedRule("FreePP", 10) }));
    UIHandler::I()->GotoMenu<UIContinuePlayingPopup>(false, false);
    engine->StepSeconds(0.5f);
    UIContinuePlayingPopup& popup = Page<UIContinuePlayingPopup>();
    ASSERT_TRUE(popup.IsEnabled());
    // The cash popup has to open second, since the test is about a continue popup that is already
    // on screen.
    UIPPAdd::ShowPPUI("Merge");
    ASSERT_TRUE(UIPPAdd::IsEnabled());
    engine->StepFrames(2);
    // The popup is hidden through its alpha and stays enabled, which lets it come back by itself
    // later.
    EXPECT_FLOAT_EQ(popup.m_canvasGroup->GetAlpha(), 0) << "invisible behind the cash popup";
    Press(popup, "ExitButton");
    engine->StepFrames(2);
    EXPECT_TRUE(popup.IsEnabled()) << "its buttons are ignored meanwhile";
    Press(*UIPPAdd::I(), "CollectButton");
    // Collecting does not close the cash popup at once; the icons fly first, so the test waits for
    // it to go.
    ASSERT_TRUE(RunUntil([] { return !UIPPAdd::IsEnabled(); }));
    engine->StepSeconds(0.5f);
    // A threshold instead of exactly 1 keeps the check independent of how far the popup has faded
    // back in.
    EXPECT_GT(popup.m_canvasGroup->GetAlpha(), 0.5f);
    // The same button that was ignored before now closes the popup, so the earlier refusal came
    // from the open cash popup.
    Press(popup, "ExitButton");
    engine->StepFrames(2);
    EXPECT_FALSE(popup.IsEnabled());
}

TEST_F(CashPages, TheLevelRewardPageClosesOnATapOnlyAfterHalfASecond)
{
    LoadHome();
    UIWinPP& win = Page<UIWinPP>();
    // Enabling the page starts the wait. The first tap lands about 0.2 seconds in, the second
    // after at least 0.6, on either side of the half second.
    win.Enable(true);
    engine->StepSeconds(0.2f);
    engine->Tap({ 270, 480 });
    engine->StepFrames(3);
    EXPECT_TRUE(win.IsEnabled()) << "too early";
    engine->StepSeconds(0.4f);
    engine->Tap({ 270, 480 });
    engine->StepFrames(3);
    EXPECT_FALSE(win.IsEnabled());
}

TEST_F(CashPages, CashHoldersShowExactlyWhileTheFeatureIsOn)
{
    LoadHome();
    UIHome& home = Page<UIHome>();
    EXPECT_FALSE(IsShown(home, "PaypalButton"));
    EXPECT_FALSE(IsShown(home, "PPHolder"));
    // Code 0 switches the feature on and code 1 switches it off, without any service running. The
    // holders pick up the change within a couple of frames.
    QuillonPPCardHandler::SetConfigCode(0);
    engine->StepFrames(2);
    EXPECT_TRUE(IsShown(home, "PaypalButton"));
    EXPECT_TRUE(IsShown(home, "PPHolder"));
    QuillonPPCardHandler::SetConfigCode(1);
    engine->StepFrames(2);
    EXPECT_FALSE(IsShown(home, "PaypalButton"));
    EXPECT_FALSE(IsShown(home, "PPHolder"));
}

} // namespace
