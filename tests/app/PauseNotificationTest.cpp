// Going to the background and coming back, as a desktop window reports it: window events pushed into
// SDL's own queue reach every ad provider through the engine's event pump and the start-up wiring.
#include <SDL.h>

#include <vector>

#include "tests/app/GameEngineFixture.h"

namespace {

// Keeps only what it was told about pausing.
class PauseRecorder final : public WzAdsEntity {
public:
    // Requests do nothing and queries answer false, so this provider never has an ad to offer.
    void RequestInterstitial() override { }
    bool RequestRewardBasedVideo() override { return false; }
    bool ShowInterstitial(bool) override { return false; }
    bool ShowRewardBasedVideo(bool) override { return false; }
    bool IsInterstitialLoaded() override { return false; }
    bool IsInterstitialShowing() override { return false; }
    bool IsRewardedVideoLoaded() override { return false; }
    void OnApplicationPause(bool isPaused) override { told.push_back(isPaused); }
    bool ShowBanner() override { return false; }
    void HideBanner() override { }
    void StartUp() override { }

    // One entry per call, in order: true for a pause, false for a resume. A repeated or swapped
    // call therefore shows in a comparison.
    std::vector<bool> told;
};

class PauseNotification : public GameEngineFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // The queue belongs to the process, so events from an earlier test are dropped before the
        // engine can pump them.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        StartEngine(270, 480);
        engine->StepFrames(2);
        WzAdsHandler* ads = WzAdsHandler::Instance();
        ASSERT_NE(ads, nullptr);
        // The recorder joins after the start-up frames, so told begins empty. The fixture keeps
        // ownership; the base TearDown resets the handler while the recorder still exists.
        ads->m_adsList.insert(ads->m_adsList.begin(), &recorder);
    }
    void TearDown() override
    {
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        GameEngineFixture::TearDown();
        // Pairs with the SDL_InitSubSystem in SetUp, and comes after the base TearDown so that
        // events stay up until the engine is gone.
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    static void PushWindow(SDL_WindowEventID id)
    {
        SDL_Event e {};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<Uint8>(id);
        // SDL copies the event, so a local is enough. It returns 1 when queued, 0 when a filter
        // dropped it and a negative number on error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    static void PushApp(SDL_EventType type)
    {
        SDL_Event e {};
        e.type = type;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }

    PauseRecorder recorder;
};

} // namespace

TEST_F(PauseNotification, FocusLostAndRegainedReachTheAdProvidersOnceEach)
{
    // A minimised window loses focus too: the two events announce one pause.
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    // One frame pumps both events, and told must hold a single true, not two.
    engine->StepFrame();
    EXPECT_EQ(recorder.told, std::vector<bool> { true });
    EXPECT_TRUE(engine->IsPaused());

    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    engine->StepFrame();
    EXPECT_EQ(recorder.told, (std::vector<bool> { true, false }));
    EXPECT_FALSE(engine->IsPaused());
}

TEST_F(PauseNotification, BackgroundAndForegroundReachTheAdProviders)
{
    PushApp(SDL_APP_WILLENTERBACKGROUND);
    engine->StepFrame();
    PushApp(SDL_APP_DIDENTERFOREGROUND);
    engine->StepFrame();
    EXPECT_EQ(recorder.told, (std::vector<bool> { true, false }));
}

TEST_F(PauseNotification, FocusGainedWithoutAPauseTellsNothing)
{
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    engine->StepFrame();
    EXPECT_TRUE(recorder.told.empty());
}
