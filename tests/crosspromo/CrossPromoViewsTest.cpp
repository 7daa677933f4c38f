// The promotion popup, the corner banner and the video view inside the whole game (headless, its
// real UI root), and the home page's use of them against frandle-services on loopback.
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/ui/HomePromotion.h"
#include "core/HomeManager.h"
#include "core/LevelManager.h"
#include "core/UserData.h"
#include "crosspromo/views/UIWzCrossPromotion.h"
#include "crosspromo/views/UIWzCrossPromotionBanner.h"
#include "crosspromo/views/WzCPVideoMarker.h"
#include "crosspromo/views/WzStreamVideo.h"
#include "framework/WzHelper.h"
#include "platform/device/Device.h"
#include "platform/render/Renderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/Button.h"
#include "ads/Norakit.h"
#include "ads/WzNorakitHelper.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/video/VideoPlayer.h"
#include "tests/app/GameEngineFixture.h"
#include "tests/support/ServicesProcess.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"

namespace {

// The same folder serves two uses: Games() plays the files below it directly by path, and the
// tests that start the services process hand it over as the folder to serve.
const std::string DEV_PROMO = FRANDLE_BINARY_DIR "/promo";

// Runs the whole game up to the home page, then switches the home page's promotion component off
// so that a test decides when the popup and banner are asked to show. Derived fixtures change just
// where the banner's design events go.
class CrossPromoViewsTest : public GameEngineFixture {
protected:
    void SetUp() override
    {
        // No promotion host unless a test starts one: the automatic download fails at once.
        setenv("FRANDLE_PROMO_HOST", "http://127.0.0.1:9", 1);
        // Device records and the installed-packages key outlive a single test, so both are cleared
        // here as well as in TearDown; a leftover package id would make a game skip its turn.
        Device::ResetRecords();
        StartEngine(540, 960);
        SettingsStore::I().DeleteKey(Device::INSTALLED_PACKAGES_KEY);
        if (CapturesDesignEvents()) {
            // The sink captures this fixture, so TearDown replaces it with an empty one before the
            // fixture is destroyed.
            UIWzCrossPromotionBanner::SetDesignEventSink([this](const std::string& name) { m_events.push_back(name); });
        }
        // The home scene is loaded and run for a second first, because the popup, the banner and
        // the HomePromotion object are looked up from the running game afterwards.
        ASSERT_TRUE(SceneManager::LoadSceneNow(HomeManager::HOME_SCENE));
        engine->StepSeconds(1);
        ASSERT_TRUE(UIHandler::I() && UIHandler::I()->IsMenuEnabled(typeid(UIHome)));
        // The home page's own use of the views stays out of the tests that drive them by hand.
        m_homePromotion = SceneManager::FindObjectOfType<HomePromotion>();
        ASSERT_NE(m_homePromotion, nullptr);
        m_homePromotion->SetEnabled(false);
    }

    void TearDown() override
    {
        UIWzCrossPromotionBanner::SetDesignEventSink({});
        SettingsStore::I().DeleteKey(Device::INSTALLED_PACKAGES_KEY);
        Device::ResetRecords();
        unsetenv("FRANDLE_PROMO_HOST");
        m_services.reset();
        GameEngineFixture::TearDown();
    }

    // False: the banner's design events go where start-up sent them.
    virtual bool CapturesDesignEvents() const { return true; }

    // `count` promotable games with the development videos, as a finished download leaves them.
    WzCrossPromotionHandler& Games(int count)
    {
        // The handler is a shared instance, so its list is emptied first and a test may call
        // Games() again with another count. Names and bundle ids carry the index, which lets a
        // test name the expected game exactly.
        WzCrossPromotionHandler& handler = *WzCrossPromotionHandler::Instance();
        const char* videos[] = { "Blockaroo", "Tilewind", "MergeGarden" };
        handler.m_apps.clear();
        for (int i = 0; i < count; ++i) {
            auto app = std::make_shared<AppInfo>();
            app->m_name = "Game" + std::to_string(i);
            app->m_bundleID = "com.test.game" + std::to_string(i);
            // There are three videos, so the index wraps: game 3 plays the same file as game 0
            // while keeping its own name and bundle id.
            app->m_videoPath = DEV_PROMO + "/videos/" + videos[i % 3] + ".mp4";
            handler.m_apps.push_back(app);
        }
        // An empty list with this flag set means a finished catalogue with nothing to promote,
        // which differs from no catalogue at all.
        handler.m_finished = true;
        return handler;
    }

    static Button& ButtonOf(UIPage& page, const char* name)
    {
        Button* button = WzHelper::FindChildRecursive<Button>(page.GetGameObject(), name);
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }

    // Gives a readable word for a null app, so a failed comparison prints "none" and the test does
    // not dereference null.
    static std::string Shown(const std::shared_ptr<AppInfo>& app) { return app ? app->m_name : std::string("none"); }

    // Steps frames until the condition holds, giving the decoder time; bounded in real time.
    bool StepUntil(const std::function<bool()>& condition, double seconds = 30)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // The condition is tested before the clock, so one that already holds steps no frame, and
        // one that comes true in the last frame still counts as reached.
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) {
                return false;
            }
            engine->StepFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::vector<std::string> m_events;
    std::unique_ptr<ServicesProcess> m_services;
    HomePromotion* m_homePromotion { nullptr };
};

// The counter starts at 10 and goes down with each request that has games to offer. Request 10
// shows the popup, after which five more are needed each time, giving 10, 15 and 20. Each offer
// moves on one game in list order.
TEST_F(CrossPromoViewsTest, PopupOffersOnTheTenthRequestThenEveryFifth)
{
    UIWzCrossPromotion* popup = UIWzCrossPromotion::instance.Get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->ShowCrossPromotion()); // nothing to promote: not even counted
    EXPECT_EQ(popup->m_nRemainning, 10);

    Games(5);
    std::vector<int> offers;
    std::vector<std::string> games;
    for (int request = 1; request <= 20; ++request) {
        if (popup->ShowCrossPromotion()) {
            offers.push_back(request);
            games.push_back(Shown(popup->m_showingApp));
            EXPECT_TRUE(popup->IsEnabled());
            // Closed again so that the next request starts from a hidden popup, as it would after
            // a player dismissed it.
            popup->Enable(false);
        }
    }
    EXPECT_EQ(offers, (std::vector<int> { 10, 15, 20 }));
    EXPECT_EQ(games, (std::vector<std::string> { "Game0", "Game1", "Game2" }));
}

// A turn that falls on an installed game shows nothing, but it moves the position on and leaves
// the counter ready, so the very next request offers. After that offer the count of five starts
// again: 11 + 5 = 16, which falls on Game2, and 17 shows Game3.
TEST_F(CrossPromoViewsTest, AnInstalledGameSkipsItsTurnAndTheNextRequestOffersTheNext)
{
    UIWzCrossPromotion* popup = UIWzCrossPromotion::instance.Get();
    Games(5);
    SettingsStore::I().SetString(Device::INSTALLED_PACKAGES_KEY, "com.test.game0,com.test.game2");
    std::vector<std::pair<int, std::string>> offers;
    for (int request = 1; request <= 17; ++request) {
        if (popup->ShowCrossPromotion()) {
            offers.push_back({ request, Shown(popup->m_showingApp) });
            popup->Enable(false);
        }
    }
    // 10: Game0 installed; 11: Game1; 16: Game2 installed; 17: Game3.
    EXPECT_EQ(offers, (std::vector<std::pair<int, std::string>> { { 11, "Game1" }, { 17, "Game3" } }));
}

TEST_F(CrossPromoViewsTest, PopupButtonsOpenTheStorePageOrJustClose)
{
    UIWzCrossPromotion* popup = UIWzCrossPromotion::instance.Get();
    Games(2);
    // One request left means the next call offers, which saves the nine calls before it.
    popup->m_nRemainning = 1;
    ASSERT_TRUE(popup->ShowCrossPromotion());
    popup->OnButtonClicked(ButtonOf(*popup, "ExitButton"));
    EXPECT_FALSE(popup->IsEnabled());
    EXPECT_TRUE(Device::OpenedUrls().empty());

    for (const char* name : { "DownloadButton", "CrossPromotion" }) {
        // Clearing the records on each pass lets the check below expect exactly one link, without
        // those of the pass before.
        Device::ResetRecords();
        popup->m_nRemainning = 1;
        ASSERT_TRUE(popup->ShowCrossPromotion());
        // Read before the click, so the expected link does not depend on what closing the popup
        // does to the app it was showing.
        const std::string link = popup->m_showingApp->GetStoreLink();
        popup->OnButtonClicked(ButtonOf(*popup, name));
        EXPECT_FALSE(popup->IsEnabled()) << name;
        EXPECT_FALSE(popup->IsShowing()) << name;
        EXPECT_EQ(Device::OpenedUrls(), std::vector<std::string> { link }) << name;
    }
}

TEST_F(CrossPromoViewsTest, BannerSitsInTheChosenCornerAndEveryButtonMovesToTheNextGameNotInstalled)
{
    UIWzCrossPromotionBanner* banner = UIWzCrossPromotionBanner::instance.Get();
    ASSERT_NE(banner, nullptr);
    // Markers are held in the order of MARKER_NAMES, and that index is what the test relies on
    // when it expects BR at index 2.
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(banner->m_plusMarkers[i]) << UIWzCrossPromotionBanner::MARKER_NAMES[i];
        EXPECT_EQ(banner->m_plusMarkers[i]->GetGameObject().GetName(), UIWzCrossPromotionBanner::MARKER_NAMES[i]);
    }
    Games(4);
    SettingsStore::I().SetString(Device::INSTALLED_PACKAGES_KEY, "com.test.game1");
    // The offset is applied as a local position under the chosen corner marker, so x 5 and y -7
    // come back unchanged from the holder.
    ASSERT_TRUE(UIWzCrossPromotionBanner::ShowCrossPromotion(UIWzCrossPromotionBanner::POS::BR, { 5, -7, 0 }));
    EXPECT_TRUE(banner->IsShowing());
    EXPECT_EQ(banner->m_plusBTPos, UIWzCrossPromotionBanner::POS::BR);
    Transform& holder = UIWzCrossPromotionBanner::GetVideoTransform()->GetTransform();
    EXPECT_EQ(holder.GetParent(), &banner->m_plusMarkers[2]->GetTransform());
    EXPECT_EQ(holder.localPosition.x, 5);
    EXPECT_EQ(holder.localPosition.y, -7);
    EXPECT_EQ(Shown(banner->m_showingApp), "Game0");
    EXPECT_TRUE(banner->m_frameImage->GetGameObject().IsActiveSelf());

    // From Game0 the close button goes to Game2, past the installed Game1. The tap on Game2 goes
    // to Game3, the next close wraps round to Game0, and the last tap goes to Game2 again.
    std::vector<std::string> shown;
    for (const char* name : { "ExitButton", "CrossPomotionButton", "ExitButton", "CrossPomotionButton" }) {
        banner->OnButtonClicked(ButtonOf(*banner, name));
        shown.push_back(Shown(banner->m_showingApp));
    }
    // Game1 is installed and skipped every time round.
    EXPECT_EQ(shown, (std::vector<std::string> { "Game2", "Game3", "Game0", "Game2" }));
    // Only the two taps leave an event and a store link, and both name the game that was on show
    // when tapped, not the one moved to. The close buttons leave neither.
    EXPECT_EQ(m_events, (std::vector<std::string> { "Game_CR_Game2", "Game_CR_Game0" }));
    EXPECT_EQ(Device::OpenedUrls(), (std::vector<std::string> { WzHelper::GetStoreLink("com.test.game2"), WzHelper::GetStoreLink("com.test.game0") }));

    UIWzCrossPromotionBanner::HideCrossPromotion();
    EXPECT_FALSE(banner->IsShowing());
}

// Leaves the sink alone in SetUp, so the banner's event takes the route that the game's own
// start-up installed and ends in the SDK's queue.
class CrossPromoAnalyticsTest : public CrossPromoViewsTest {
protected:
    bool CapturesDesignEvents() const override { return false; }
};

TEST_F(CrossPromoAnalyticsTest, BannerDesignEventIsQueuedByTheAnalyticsSdk)
{
    Norakit* sdk = WzNorakitHelper::Instance().Sdk();
    ASSERT_NE(sdk, nullptr);
    UIWzCrossPromotionBanner* banner = UIWzCrossPromotionBanner::instance.Get();
    Games(2);
    ASSERT_TRUE(UIWzCrossPromotionBanner::ShowCrossPromotion(UIWzCrossPromotionBanner::POS::BL, { 0, 0, 0 }));
    ASSERT_EQ(Shown(banner->m_showingApp), "Game0");
    // Start-up may already have recorded events, so the test takes the count just before the two
    // clicks and compares the difference.
    const auto before = sdk->Analytics().GetCounters().recorded;
    banner->OnButtonClicked(ButtonOf(*banner, "CrossPomotionButton"));
    banner->OnButtonClicked(ButtonOf(*banner, "ExitButton"));
    EXPECT_EQ(sdk->Analytics().GetCounters().recorded, before + 1) << "one record for the tap, none for the close";
    // The close after the tap records nothing, so the tap's event is still the last one queued.
    const std::vector<std::string> queued = sdk->Analytics().QueuedEventNames();
    ASSERT_FALSE(queued.empty());
    EXPECT_EQ(queued.back(), "Game_CR_Game0");
    // Shows that the capturing sink was not in place; otherwise the fixture would have collected
    // the event itself.
    EXPECT_TRUE(m_events.empty());
}

// The banner can be shown with no app behind it, in which case its frame image is switched off.
// Two routes lead there: an empty list, and a list in which each game is installed. Both calls
// still report success.
TEST_F(CrossPromoViewsTest, BannerWithoutAGameShowsNoVideoAndItsTapOpensTheStudioPage)
{
    UIWzCrossPromotionBanner* banner = UIWzCrossPromotionBanner::instance.Get();
    Games(0);
    ASSERT_TRUE(UIWzCrossPromotionBanner::ShowCrossPromotion(UIWzCrossPromotionBanner::POS::TL, { 0, 0, 0 }));
    EXPECT_EQ(banner->m_showingApp, nullptr);
    EXPECT_FALSE(banner->m_frameImage->GetGameObject().IsActiveSelf());
    banner->OnButtonClicked(ButtonOf(*banner, "CrossPomotionButton"));
    EXPECT_EQ(Device::OpenedUrls(), std::vector<std::string> { WzHelper::GetStudioLinks().developerPage });
    EXPECT_TRUE(m_events.empty());

    // Every game installed: shown, but with nothing in it.
    Games(2);
    SettingsStore::I().SetString(Device::INSTALLED_PACKAGES_KEY, "com.test.game0,com.test.game1");
    // This overload takes a world position instead of a corner and an offset, hence the check on
    // GetPosition rather than on localPosition.
    ASSERT_TRUE(UIWzCrossPromotionBanner::ShowCrossPromotion(Vector3 { 100, 200, 0 }));
    EXPECT_EQ(banner->m_showingApp, nullptr);
    EXPECT_EQ(UIWzCrossPromotionBanner::GetVideoTransform()->GetTransform().GetPosition().x, 100);
    EXPECT_EQ(UIWzCrossPromotionBanner::GetVideoTransform()->GetTransform().GetPosition().y, 200);
}

// Switching videos must reuse the player component already on the object. The first play and three
// NextApp calls make four decoder starts on one component, and the frame image must still show
// that player's texture.
TEST_F(CrossPromoViewsTest, RepeatedPlaysGoThroughOneVideoPlayerAndReachTheFrameImage)
{
    UIWzCrossPromotionBanner* banner = UIWzCrossPromotionBanner::instance.Get();
    Games(3);
    ASSERT_TRUE(UIWzCrossPromotionBanner::ShowCrossPromotion(UIWzCrossPromotionBanner::POS::TR, { 0, 0, 0 }));
    WzStreamVideo* video = banner->m_videoPlayer.Get();
    ASSERT_TRUE(StepUntil([&] { return video->GetPlayer() && video->GetPlayer()->IsPlaying(); }));
    for (int i = 0; i < 3; ++i) {
        banner->NextApp();
        // Waiting for IsPlaying alone could be satisfied by the previous video, so the path must
        // match the app now on show too.
        ASSERT_TRUE(StepUntil([&] { return video->GetPlayer()->IsPlaying() && video->GetPlayer()->GetPlayingPath() == banner->m_showingApp->m_videoPath; }));
    }
    std::vector<VideoPlayer*> players;
    video->GetGameObject().GetComponents(players);
    EXPECT_EQ(players.size(), 1u);
    EXPECT_EQ(video->GetPlayer()->DecoderStarts(), 4);
    EXPECT_TRUE(video->GetPlayer()->isLooping);
    EXPECT_EQ(banner->m_frameImage->GetTexture(), video->GetPlayer()->GetTexture());

    // Toggle pauses and resumes the same player.
    video->Toggle();
    EXPECT_FALSE(video->GetPlayer()->IsPlaying());
    EXPECT_TRUE(video->m_isPaused);
    video->Toggle();
    EXPECT_TRUE(video->GetPlayer()->IsPlaying());
}

// A marker component placed on some other object makes the banner's video holder follow that
// object. The carrier gets a distinct position, tilt and scale, so that each can be recognised on
// the holder after a single frame.
TEST_F(CrossPromoViewsTest, MarkerCarriesTheVideoHolder)
{
    Games(1);
    ASSERT_TRUE(UIWzCrossPromotionBanner::ShowCrossPromotion(UIWzCrossPromotionBanner::POS::TL, { 0, 0, 0 }));
    GameObject* carrier = GameObject::Create("Carrier");
    carrier->GetTransform().SetPosition({ 300, 400, 9 });
    carrier->GetTransform().localEulerAngles = { 0, 0, 15 };
    carrier->GetTransform().localScale = { 0.5f, 0.5f, 1 };
    // The banner has to be showing already, and one frame has to pass, before the holder is
    // compared with the carrier.
    carrier->AddComponent<WzCPVideoMarker>();
    engine->StepFrame();
    Transform& holder = UIWzCrossPromotionBanner::GetVideoTransform()->GetTransform();
    EXPECT_NEAR(holder.GetPosition().x, 300, 0.01);
    EXPECT_NEAR(holder.GetPosition().y, 400, 0.01);
    EXPECT_EQ(holder.localEulerAngles.z, 15);
    EXPECT_EQ(holder.localScale.x, 0.5f);
}

// Joins the whole path: catalogue and videos come from the local services, the home page shows the
// banner by itself, and a return to the page brings up the popup. Pixels are compared as well as
// state, because a player can report progress while the screen stays still.
TEST_F(CrossPromoViewsTest, HomeShowsTheDownloadedVideoInItsCornerAndThePopupOnItsRequests)
{
    ServicesProcess::Options options;
    options.args = { "--promo-dir", DEV_PROMO };
    std::string error;
    m_services = ServicesProcess::Start(options, &error);
    ASSERT_TRUE(m_services) << error;
    // The address must be set before StartDownload is run below; until now it pointed at the dead
    // port chosen in SetUp.
    setenv("FRANDLE_PROMO_HOST", m_services->Url().c_str(), 1);
    WzCrossPromotionHandler& handler = *WzCrossPromotionHandler::Instance();
    (void)handler.StartRoutine(handler.StartDownload());
    // Switched on after the download has started; from here the component shows the banner without
    // the test calling ShowCrossPromotion.
    m_homePromotion->SetEnabled(true);

    UIWzCrossPromotionBanner* banner = UIWzCrossPromotionBanner::instance.Get();
    ASSERT_TRUE(StepUntil([&] { return banner->IsShowing() && banner->m_showingApp; }));
    EXPECT_EQ(banner->m_plusBTPos, static_cast<UIWzCrossPromotionBanner::POS>(HomePromotion::BANNER_CORNER));
    VideoPlayer* player = banner->m_videoPlayer->GetPlayer();
    ASSERT_TRUE(StepUntil([&] { return player->GetFrameIndex() >= 15; }));
    engine->StepSeconds(0.5f); // the page's fade-in is over
    std::filesystem::create_directories(FRANDLE_BINARY_DIR "/screenshots");
    ASSERT_TRUE(engine->SaveScreenshot(FRANDLE_BINARY_DIR "/screenshots/promo_home_banner_1.png"));
    // World bounds of the frame image limit the comparison to the banner, so movement elsewhere on
    // the page cannot make the test pass.
    const Rect area = banner->m_frameImage->GetRectTransform().GetWorldBounds();
    const std::optional<Image> first = engine->GetRenderer().ReadPixels(area);
    const int64_t firstFrame = player->GetFrameIndex();
    // Forty video frames on, the picture has had time to change visibly; waiting on the frame
    // index ties this to decoding and not to elapsed time.
    ASSERT_TRUE(StepUntil([&] { return player->GetFrameIndex() >= firstFrame + 40; }));
    ASSERT_TRUE(engine->SaveScreenshot(FRANDLE_BINARY_DIR "/screenshots/promo_home_banner_2.png"));
    const std::optional<Image> second = engine->GetRenderer().ReadPixels(area);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->GetPixels().size(), second->GetPixels().size());
    size_t changed = 0;
    // A pixel takes four bytes, and the first two channels are compared. Each differing pixel adds
    // one.
    for (size_t i = 0; i < first->GetPixels().size(); i += 4) {
        changed += first->GetPixels()[i] != second->GetPixels()[i] || first->GetPixels()[i + 1] != second->GetPixels()[i + 1];
    }
    // The size is in bytes, so dividing by 40 gives a tenth of the pixels: 40000 bytes are 10000
    // pixels, and more than 1000 of them must differ.
    EXPECT_GT(changed, first->GetPixels().size() / 40) << "the banner shows the same picture twice";

    // Coming back to the home page is a popup request; this one is the tenth.
    UIWzCrossPromotion* popup = UIWzCrossPromotion::instance.Get();
    UIHome* home = UIHandler::I()->GetMenu<UIHome>();
    popup->m_nRemainning = 1;
    home->Enable(false);
    // A frame passes between leaving and returning so that the home page's promotion component
    // sees the page disabled and hides the banner.
    engine->StepFrame();
    EXPECT_FALSE(banner->IsShowing());
    home->Enable(true);
    ASSERT_TRUE(StepUntil([&] { return popup->IsEnabled(); }));
    ASSERT_TRUE(StepUntil([&] { return popup->m_video->GetPlayer() && popup->m_video->GetPlayer()->GetFrameIndex() >= 20; }));
    engine->StepSeconds(0.5f);
    ASSERT_TRUE(engine->SaveScreenshot(FRANDLE_BINARY_DIR "/screenshots/promo_popup.png"));
    // The popup keeps its own place in the list, so its first offer is the first game of the
    // catalogue whatever the banner has already shown.
    EXPECT_EQ(Shown(popup->m_showingApp), "Blockaroo");
}

// Does not start the engine in SetUp, because the test needs the services address in the
// environment before the game begins to run. The engine is torn down before the services process
// it may still be talking to.
class CrossPromoLaunchTest : public GameEngineFixture {
protected:
    void TearDown() override
    {
        unsetenv("FRANDLE_PROMO_HOST");
        GameEngineFixture::TearDown();
        m_services.reset();
    }
    std::unique_ptr<ServicesProcess> m_services;
};

TEST_F(CrossPromoLaunchTest, TheGameDownloadsTheCatalogueOncePerLaunchOnceASceneIsUp)
{
    ServicesProcess::Options options;
    options.args = { "--promo-dir", DEV_PROMO };
    std::string error;
    m_services = ServicesProcess::Start(options, &error);
    ASSERT_TRUE(m_services) << error;
    setenv("FRANDLE_PROMO_HOST", m_services->Url().c_str(), 1);
    StartEngine(540, 960);
    ASSERT_TRUE(SceneManager::LoadSceneNow(HomeManager::HOME_SCENE));
    WzCrossPromotionHandler* handler = WzCrossPromotionHandler::Instance();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Ends on success or after thirty seconds; the assertion that follows tells the two apart.
    while (handler->GetAppCount() < 3 && std::chrono::steady_clock::now() < until) {
        engine->StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(handler->GetAppCount(), 3);
    // A later scene of the same launch starts nothing new.
    ASSERT_TRUE(SceneManager::LoadSceneNow(LevelManager::INGAME_SCENE));
    // Gives a second download time to reach the server, so that the counts of one below mean
    // something.
    engine->StepSeconds(1);
    EXPECT_EQ(m_services->Requests("/promo/applist_android_video.txt")["requests"].size(), 1u);
    EXPECT_EQ(m_services->Requests("/promo/videos/Blockaroo.mp4")["requests"].size(), 1u);
}

} // namespace
