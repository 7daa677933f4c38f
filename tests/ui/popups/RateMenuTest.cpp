/*
 * Opens the rate menu once for each way of leaving it and checks that all of them close it, while
 * only the rate button opens a store link and asks for the next interstitial to be skipped. The
 * action name picks the input: a key press, a tap in the corner, or a tap on the button of that
 * name.
 */
#include "tests/ui/popups/PopupFixture.h"

#include "framework/WzHelper.h"

class RateMenuTest : public PopupFixture { };

TEST_F(RateMenuTest, EveryWayOutClosesItAndOnlyRatingOpensTheStore)
{
    int ignored = 0;
    PopupLinks::SetIgnoreInterstitialHook([&ignored] { ++ignored; });
    struct Case {
        const char* action;
        bool opensStore;
    };
    const Case cases[] = {
        { "BackButton", false },
        { "MainMenuButton", false },
        { "DarkPanel", false },
        { "back key", false },
        { "RateButton", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        Device::ResetRecords();
        // The hook's counter runs on through all the cases, so each one compares against its own
        // starting value.
        const int ignoredBefore = ignored;
        rateMenu->Enable(true);
        Frames(30);
        const int clicksBefore = clickSounds;
        const std::string action = c.action;
        if (action == "back key") {
            // Press and release are fed together, so a single frame must be enough for the menu to
            // notice the key.
            Script([] {
                Input::FeedKeyDown(Key::Escape);
                Input::FeedKeyUp(Key::Escape);
            });
            Frames(1);
        } else if (action == "DarkPanel") {
            Tap(CORNER);
        } else {
            TapButton(rateMenu, action);
        }
        EXPECT_FALSE(rateMenu->IsEnabled());
        EXPECT_TRUE(game->clicks.empty());
        EXPECT_EQ(Device::OpenedUrls().size(), c.opensStore ? 1u : 0u);
        EXPECT_EQ(ignored - ignoredBefore, c.opensStore ? 1 : 0) << "the next interstitial is skipped after a store visit";
        if (action != "back key") {
            EXPECT_EQ(clickSounds, clicksBefore) << "its buttons play the studio's click, not the manager's";
        }
        Frames(60);
        EXPECT_FALSE(rateMenu->IsShowing());
    }
}
