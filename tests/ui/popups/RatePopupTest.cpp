/*
 * Tests the two-stage rate popup: a "do you like it" stage first, then a rating stage, each opened
 * by counting requests to ShowRatePopup. The request count lives in the static RateCount and
 * starts again with each process, while the stages already shown are kept in the settings store.
 * Relaunch imitates a new process on a chosen store file, which is how the tests tell these two
 * kinds of state apart. An open popup holds the time scale at 0, and its buttons set it back to 1.
 */
#include "tests/ui/popups/PopupFixture.h"

#include "framework/WzHelper.h"
#include "platform/runtime/Clock.h"
#include "platform/ui/RichText.h"
#include "tests/platform/store/TempFolder.h"
#include "ads/WzRemoteCfgs.h"

class RatePopupTest : public PopupFixture {
protected:
    // Both helpers demand that the other bar is hidden, so a popup showing the two stages at once
    // satisfies neither.
    bool LikeShown() { return rate->IsEnabled() && rate->m_doYouLikeBar->IsActiveSelf() && !rate->m_rateBar->IsActiveSelf(); }
    bool RateShown() { return rate->IsEnabled() && rate->m_rateBar->IsActiveSelf() && !rate->m_doYouLikeBar->IsActiveSelf(); }
    // A result of -1 means the key was not written, which differs from a stored 0.
    int Stored(const char* key) { return SettingsStore::I().GetInt(key, -1); }

    // Asks up to `limit` times; answers the request on which the popup opened (0: it never did).
    int RequestsUntilShown(int limit)
    {
        // Asking is not free of effects: each call counts towards the threshold. The result starts
        // at one, so a threshold of 4 gives false three times and then returns 4.
        for (int n = 1; n <= limit; ++n) {
            const bool shown = UIWzRatePopup::ShowRatePopup();
            EXPECT_EQ(shown, rate->IsEnabled());
            if (shown) {
                return n;
            }
        }
        return 0;
    }

    // The fixture's TearDown closes the store before this member is destroyed, so the database
    // file is no longer open when the folder goes.
    TempFolder folder;
};

TEST_F(RatePopupTest, StagesFollowTheRemoteThresholdsAndStopTheGameWhileShown)
{
    struct Case {
        int ratingPopUp; // -1: not stored, the default holds
        int pleaseRatePopUp;
        int likeOn;
        int rateOn;
    };
    // likeOn counts requests from the launch, rateOn counts them from the closing of the first
    // stage. With { 4, 1 } the fourth request opens the first stage and the very next one opens
    // the second.
    const Case cases[] = {
        { -1, -1, WzRemoteCfgs::rating_pop_up, WzRemoteCfgs::please_rate_pop_up },
        { 1, 3, 1, 3 },
        { 4, 1, 4, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rating_pop_up " + std::to_string(c.ratingPopUp) + ", please_rate_pop_up " + std::to_string(c.pleaseRatePopUp));
        // The three values -1, 1 and 4 give three file names, so no case inherits stages already
        // shown in another.
        Relaunch(folder.File("settings-" + std::to_string(c.ratingPopUp) + ".db"));
        if (c.ratingPopUp >= 0) {
            // Written after Relaunch, because that opens the store these values belong in. The
            // popup already exists by then, so it has to pick up thresholds set after its
            // creation.
            SettingsStore::I().SetInt("rating_pop_up", c.ratingPopUp);
            SettingsStore::I().SetInt("please_rate_pop_up", c.pleaseRatePopUp);
        }
        EXPECT_FALSE(rate->IsShowing());
        EXPECT_EQ(RequestsUntilShown(20), c.likeOn);
        EXPECT_TRUE(LikeShown());
        EXPECT_EQ(Stored(UIWzRatePopup::DO_YOU_LIKE_KEY), 1);
        EXPECT_EQ(Stored(UIWzRatePopup::GAME_RATED_KEY), -1);
        EXPECT_EQ(UIWzRatePopup::RateCount, 0) << "the second stage counts afresh";
        EXPECT_EQ(Clock::TimeScale(), 0.f);
        Frames(30);

        TapButton(rate, "YesButton");
        EXPECT_FALSE(rate->IsShowing()) << "gone at once";
        EXPECT_EQ(Clock::TimeScale(), 1.f);
        Frames(5);

        EXPECT_EQ(RequestsUntilShown(20), c.rateOn);
        EXPECT_TRUE(RateShown());
        EXPECT_EQ(Stored(UIWzRatePopup::GAME_RATED_KEY), 1);
        EXPECT_EQ(Clock::TimeScale(), 0.f);
        Frames(30);
        TapButton(rate, "RateButton");
        EXPECT_EQ(Clock::TimeScale(), 1.f);
        ASSERT_FALSE(Device::OpenedUrls().empty());
        EXPECT_EQ(Device::OpenedUrls().back(), WzHelper::GetAppLink());
        EXPECT_EQ(RequestsUntilShown(20), 0) << "each stage shows once";
    }
}

TEST_F(RatePopupTest, FadesInUnderAStoppedClock)
{
    ASSERT_EQ(RequestsUntilShown(5), 2);
    EXPECT_EQ(Clock::TimeScale(), 0.f);
    // Game time is compared for exact equality later, so it is read once the clock has stopped.
    const double gameTime = Clock::GameTime();
    Frames(3);
    const float early = rate->m_canvasGroup->GetAlpha();
    EXPECT_GT(early, 0.05f) << "moving from the first frames";
    EXPECT_LT(early, 0.9f) << "but fading, not popping up";
    Frames(30);
    EXPECT_GT(rate->m_canvasGroup->GetAlpha(), 0.99f);
    EXPECT_EQ(Clock::GameTime(), gameTime) << "while the game stands still";

    // Taps reach it under the stopped clock; it closes and the clock runs again.
    TapButton(rate, "YesButton");
    EXPECT_EQ(Clock::TimeScale(), 1.f);
    Frames(2);
    EXPECT_GT(Clock::GameTime(), gameTime);
}

TEST_F(RatePopupTest, CountersAndStagesPersistAcrossRelaunchesOfTheStore)
{
    const std::string path = folder.File("settings.db");
    Relaunch(path);
    EXPECT_EQ(RequestsUntilShown(5), 2);
    Frames(30);
    TapButton(rate, "YesButton");

    // RateCount goes back to 0 here, so the two requests of the first process do not help reach
    // the second threshold; only the fact that the first stage was shown carries over.
    Relaunch(path);
    EXPECT_TRUE(rate->m_likeShown) << "read back at creation";
    EXPECT_FALSE(rate->m_rateShown);
    EXPECT_EQ(RequestsUntilShown(10), 5) << "the fifth request of the new process";
    EXPECT_TRUE(RateShown());
    Frames(30);
    TapButton(rate, "ExitButton");

    Relaunch(path);
    EXPECT_TRUE(rate->m_rateShown);
    EXPECT_EQ(RequestsUntilShown(30), 0);
    EXPECT_FALSE(rate->IsShowing());
    EXPECT_EQ(Clock::TimeScale(), 1.f);
}

TEST_F(RatePopupTest, ExitOnTheFirstStageMeansNeverAgainInThisAndLaterRuns)
{
    const std::string path = folder.File("settings.db");
    Relaunch(path);
    EXPECT_EQ(RequestsUntilShown(5), 2);
    Frames(30);
    // Leaving at the first stage must mark both stages as done, unlike the yes button, which
    // leaves the rating stage to come.
    TapButton(rate, "ExitButton");
    EXPECT_EQ(Stored(UIWzRatePopup::GAME_RATED_KEY), 1);
    EXPECT_EQ(Stored(UIWzRatePopup::DO_YOU_LIKE_KEY), 1);
    // Fifty requests go well past the default thresholds of 2 and 5 seen in the tests above.
    EXPECT_EQ(RequestsUntilShown(50), 0) << "not even the rating stage";
    EXPECT_TRUE(Device::OpenedUrls().empty()) << "exit opens no store page";

    Relaunch(path);
    EXPECT_EQ(RequestsUntilShown(50), 0);
    EXPECT_EQ(Clock::TimeScale(), 1.f);
}

TEST_F(RatePopupTest, TextAndIconsComeFromTheProgramAndTheLoader)
{
    // Both are filled in on the popup's first frame, which comes when it first shows.
    ASSERT_EQ(RequestsUntilShown(5), 2);
    Frames(1);
    EXPECT_EQ(rate->m_rateText->GetText(), "Do you like The Frandle 3D ?");
    EXPECT_EQ(rate->m_gamIcon->GetSprite(), nullptr) << "without a loader the template's art stays";
    EXPECT_TRUE(rate->GetTransform().Find("IconText")->GetGameObject().IsActiveSelf());

    auto icon = std::make_shared<Sprite>();
    // The source survives Relaunch, which runs only the base fixture's TearDown and not the one
    // that clears the popup links. It is set first so that the rebuilt popup finds it on its first
    // frame.
    PopupLinks::SetGameIconSource([icon] { return icon; });
    Relaunch(folder.File("icon.db"));
    ASSERT_EQ(RequestsUntilShown(5), 2);
    Frames(1);
    EXPECT_EQ(rate->m_gamIcon->GetSprite(), icon);
    EXPECT_EQ(rate->m_gamIconRate->GetSprite(), icon);
    EXPECT_FALSE(rate->GetTransform().Find("IconText")->GetGameObject().IsActiveSelf()) << "the stand-in's lettering goes";
}

TEST_F(RatePopupTest, NoPopupNoShow)
{
    // Immediate destruction matters, as the next line expects the static pointer to be cleared
    // without a frame in between.
    GameObject::DestroyImmediate(&rate->GetGameObject());
    EXPECT_EQ(UIWzRatePopup::i, nullptr);
    EXPECT_FALSE(UIWzRatePopup::ShowRatePopup());
}
