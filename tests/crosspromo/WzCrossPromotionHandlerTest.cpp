// The catalogue and its downloads against frandle-services on loopback.
#include "tests/crosspromo/CrossPromoFixture.h"

#include <filesystem>

#include "crosspromo/CrossPromoFiles.h"
#include "crosspromo/WzDownloadText.h"
#include "crosspromo/WzDownloadVideo.h"
#include "platform/runtime/Log.h"

namespace {

// Each APP line holds a name, a bundle id and a version. The second entry is this game's own, so
// three of the four are expected to be offered.
const std::string CATALOGUE = "AppList\n{\n"
                              "APP \"Blockaroo\" \"com.frandle.blockaroo\" 1\n"
                              "APP \"Rivadazeru3z\" \"com.frandle.puzzle\" 1\n"
                              "APP \"Tilewind\" \"com.frandle.tilewind\" 2\n"
                              "APP \"MergeGarden\" \"com.frandle.mergegarden\" 3\n"
                              "}\n";

// Names of the offered games in list order, which the tests compare with the order of the
// catalogue.
std::vector<std::string> Names(const WzCrossPromotionHandler& handler)
{
    std::vector<std::string> names;
    for (const auto& app : handler.m_apps) {
        names.push_back(app->m_name);
    }
    return names;
}

// Lists everything below the folder by relative path, directories included, so a stray file or
// subfolder also shows up in a comparison.
std::vector<std::string> DataFiles(const std::string& folder)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        files.push_back(std::filesystem::relative(entry.path(), folder).string());
    }
    // Directory iteration has no fixed order, so the paths are sorted before they are compared.
    std::sort(files.begin(), files.end());
    return files;
}

class WzCrossPromotionHandlerTest : public CrossPromoFixture { };

// In these cases the answer is true when the list ends up with more than one entry, so a single
// good line still gives false although its entry is kept. Callers must therefore not read false as
// "nothing was parsed".
TEST_F(WzCrossPromotionHandlerTest, CatalogueLinesBecomeEntriesInOrder)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> names;
        bool answer;
    };
    // A line needs all three arguments and a numeric version, or it is dropped and reading goes
    // on. Quotes are optional, the keyword is case-sensitive, and lines inside a nested block are
    // ignored. A missing closing brace keeps what was read before the end.
    const std::vector<Case> cases = {
        { "one line", "L\n{\nAPP \"One\" \"com.x.one\" 4\n}\n", { "One" }, false },
        { "two lines", "L\n{\nAPP \"One\" \"com.x.one\" 4\nAPP Two com.x.two 5\n}\n", { "One", "Two" }, true },
        { "missing arguments", "L\n{\nAPP \"One\"\nAPP \"One\" \"com.x.one\"\nAPP \"One\" \"com.x.one\" x\nAPP\nAPP \"Ok\" \"com.x.ok\" 1\n}\n",
            { "Ok" }, false },
        { "other lines and nested ones", "L\n{\nGAME \"A\" \"b\" 1\nSub\n{\nAPP \"In\" \"com.x.in\" 1\n}\napp \"Lower\" \"c\" 1\n}\n", {}, false },
        { "not a tag file", "APP \"One\" \"com.x.one\" 4\n", {}, false },
        { "no opening brace", "L\nAPP \"One\" \"com.x.one\" 4\n}\n", {}, false },
        { "cut before its closing brace", "L\n{\nAPP \"One\" \"com.x.one\" 4\n", { "One" }, false },
        { "empty", "", {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneManager::Reset();
        // Entries pile up in the handler's list, so each case needs a new handler or it would see
        // the names of the case before.
        WzCrossPromotionHandler::ResetForTests();
        WzCrossPromotionHandler& handler = Handler();
        EXPECT_EQ(handler.GetAppList(c.text), c.answer);
        std::vector<std::string> names;
        for (const AppURLInfo& entry : handler.m_tempList) {
            names.push_back(entry.appName);
        }
        EXPECT_EQ(names, c.names);
    }
    // The list is not emptied first: a second text adds to it.
    WzCrossPromotionHandler& handler = Handler();
    // The last case was the empty text, so the handler it left behind starts this part with an
    // empty list.
    ASSERT_EQ(handler.m_tempList.size(), 0u);
    EXPECT_FALSE(handler.GetAppList("L\n{\nAPP \"One\" \"com.x.one\" 4\n}\n"));
    // The second text holds one line, yet the answer is true because the list now has two entries.
    // The version is signed, and -3 is kept as it is.
    EXPECT_TRUE(handler.GetAppList("L\n{\nAPP \"Two\" \"com.x.two\" -3\n}\n"));
    ASSERT_EQ(handler.m_tempList.size(), 2u);
    EXPECT_EQ(handler.m_tempList[1].bundleID, "com.x.two");
    EXPECT_EQ(handler.m_tempList[1].version, -3);
}

TEST_F(WzCrossPromotionHandlerTest, DownloadsEveryOtherGamesVideoOnceAndOffersThem)
{
    // The game's own video is served as well, so the zero requests for it further down come from
    // the handler leaving it out.
    ServeCatalogue(CATALOGUE, { "Blockaroo", "Tilewind", "MergeGarden", "Rivadazeru3z" });
    Log::Capture log;
    WzCrossPromotionHandler& handler = Handler();
    EXPECT_EQ(handler.m_textDownloader->GetGameObject().GetName(), "TextDownloader");
    EXPECT_EQ(handler.m_imageDownloader->GetGameObject().GetName(), "ImageDownloader");
    EXPECT_FALSE(handler.IsAvailable());
    // Called twice on purpose: the second call must not start another download, which the request
    // count of one confirms.
    handler.StartDownloadOncePerLaunch();
    handler.StartDownloadOncePerLaunch();
    ASSERT_TRUE(RunUntil([&] { return handler.GetAppCount() == 3; }));
    EXPECT_TRUE(handler.m_finished);
    EXPECT_TRUE(handler.IsAvailable());
    EXPECT_EQ(Names(handler), (std::vector<std::string> { "Blockaroo", "Tilewind", "MergeGarden" }));
    EXPECT_EQ(handler.m_apps[1]->m_bundleID, "com.frandle.tilewind");
    // The stored name is built from the app name and the version, so a new version leads to a
    // different file.
    EXPECT_EQ(handler.m_apps[1]->m_videoPath, m_data.File("crosspromotion_Tilewind_2.mp4"));
    EXPECT_EQ(DataFiles(m_data.Path()),
        (std::vector<std::string> { "crosspromotion_Blockaroo_1.mp4", "crosspromotion_MergeGarden_3.mp4", "crosspromotion_Tilewind_2.mp4" }));
    EXPECT_EQ(FileSystem::ReadAll(handler.m_apps[0]->m_videoPath), FileSystem::ReadAll(m_promo.File("videos/Blockaroo.mp4")));
    EXPECT_TRUE(log.Contains("Tilewind loaded"));
    // The full address carries a query string, while the request counts below are asked for by
    // path alone.
    const std::string url = m_services->Url() + "/promo/videos/Tilewind.mp4?attredirects=0&d=1";
    EXPECT_TRUE(log.Contains("SAVING DOWNLOAD  " + url + " to " + m_data.File("crosspromotion_Tilewind_2.mp4")));
    EXPECT_TRUE(log.Contains("SAVING DONE  " + url + " to " + m_data.File("crosspromotion_Tilewind_2.mp4")));
    // Once per launch; this game's own video is never asked for.
    EXPECT_EQ(RequestCount("/promo/applist_android_video.txt"), 1u);
    EXPECT_EQ(RequestCount("/promo/videos/Rivadazeru3z.mp4"), 0u);
    EXPECT_EQ(handler.GetStoreLink("com.frandle.tilewind"), handler.m_apps[1]->GetStoreLink());
    EXPECT_NE(handler.m_apps[1]->GetStoreLink().find("com.frandle.tilewind"), std::string::npos);
}

// A stored file with the right name and version is taken as it is, without a request and without a
// look at its content. That is why plain text can stand for the video here.
TEST_F(WzCrossPromotionHandlerTest, StoredVideoIsUsedWithTheNetworkDownAndANewVersionIsFetchedAgain)
{
    ASSERT_TRUE(FileSystem::WriteAll(m_data.File("crosspromotion_Blockaroo_1.mp4"), "kept from an earlier run"));
    NetworkDown();
    WzCrossPromotionHandler& handler = Handler();
    // Cutting the text before the second APP line and closing the brace leaves Blockaroo alone;
    // one entry gives the answer false.
    ASSERT_FALSE(handler.GetAppList(CATALOGUE.substr(0, CATALOGUE.find("APP \"Rivadazeru3z\"")) + "}\n"));
    handler.GetAppList("L\n{\nAPP \"Tilewind\" \"com.frandle.tilewind\" 2\n}\n");
    // The video step is run by itself, so the flag that a parsed catalogue would have set is set
    // by hand.
    handler.m_finished = true;
    ASSERT_TRUE(RunToEnd(handler.DownloadVideos()));
    EXPECT_EQ(Names(handler), (std::vector<std::string> { "Blockaroo" }));
    EXPECT_EQ(handler.m_apps[0]->m_videoPath, m_data.File("crosspromotion_Blockaroo_1.mp4"));
    // Tilewind has no stored file and cannot be fetched, so it is left out while Blockaroo stays
    // available.
    EXPECT_TRUE(handler.m_imageDownloader->IsFailed());

    // Version 2 is another file: fetched, and the old one stays.
    ServeCatalogue("L\n{\nAPP \"Blockaroo\" \"com.frandle.blockaroo\" 2\n}\n", { "Blockaroo" });
    SceneManager::Reset();
    // A new handler stands for the next launch; the old one would still hold its entries and its
    // offered games.
    WzCrossPromotionHandler::ResetForTests();
    ASSERT_TRUE(RunToEnd(Handler().StartDownload()));
    ASSERT_TRUE(RunUntil([&] { return Handler().GetAppCount() == 1; }));
    EXPECT_EQ(RequestCount("/promo/videos/Blockaroo.mp4"), 1u);
    EXPECT_TRUE(FileSystem::Exists(m_data.File("crosspromotion_Blockaroo_1.mp4")));
    EXPECT_TRUE(FileSystem::Exists(m_data.File("crosspromotion_Blockaroo_2.mp4")));
}

// The counter starts at 0 and goes up between attempts, so the fifth attempt runs with it at 4. It
// ends at 4 both when that attempt fails and when it succeeds, so the outcome has to be read from
// IsFailed or IsSuccess.
TEST_F(WzCrossPromotionHandlerTest, FiveFailedAttemptsEndInFailedWithTheCounterAtFour)
{
    ServeCatalogue(CATALOGUE, { "Blockaroo", "Tilewind", "MergeGarden" });
    ASSERT_TRUE(m_services->SetFault("/promo/applist_android_video.txt", { { "status", 503 } }));
    WzCrossPromotionHandler& handler = Handler();
    ASSERT_TRUE(RunToEnd(handler.StartDownload()));
    EXPECT_TRUE(handler.m_textDownloader->IsFailed());
    EXPECT_EQ(handler.m_textDownloader->m_nDownloadCounter, 4);
    EXPECT_EQ(RequestCount("/promo/applist_android_video.txt"), 5u);
    EXPECT_FALSE(handler.m_finished);
    EXPECT_FALSE(handler.IsAllAppInstalled());

    // Four failures and the fifth attempt succeeds.
    ASSERT_TRUE(m_services->Reset());
    // Four dropped connections use up the fault, and the fifth attempt gets the real catalogue.
    ASSERT_TRUE(m_services->SetFault("/promo/applist_android_video.txt", { { "drop", true }, { "count", 4 } }));
    ASSERT_TRUE(RunToEnd(handler.StartDownload()));
    EXPECT_TRUE(handler.m_textDownloader->IsSuccess());
    EXPECT_EQ(handler.m_textDownloader->m_nDownloadCounter, 4);
    EXPECT_TRUE(handler.m_finished);
}

// A failed video must not stop the ones after it, and its partial body must not remain under the
// final name, where a later launch would take it for a complete file.
TEST_F(WzCrossPromotionHandlerTest, AVideoThatNeverArrivesLeavesOnlyThatGameOutAndNoFileBehind)
{
    ServeCatalogue(CATALOGUE, { "Blockaroo", "Tilewind", "MergeGarden" });
    // The first video's five attempts are cut short mid-body; the others arrive.
    ASSERT_TRUE(m_services->SetFault("/promo/videos", { { "truncate", true }, { "count", 5 } }));
    WzCrossPromotionHandler& handler = Handler();
    ASSERT_TRUE(RunToEnd(handler.StartDownload()));
    ASSERT_TRUE(RunUntil([&] { return handler.GetAppCount() == 2; }));
    // Waits for the remaining routines to end, so the folder is inspected when nothing is still
    // being written.
    RunUntil([] { return RoutineScheduler::ActiveCount() == 0; });
    EXPECT_EQ(Names(handler), (std::vector<std::string> { "Tilewind", "MergeGarden" }));
    EXPECT_EQ(RequestCount("/promo/videos/Blockaroo.mp4"), 5u);
    EXPECT_EQ(DataFiles(m_data.Path()), (std::vector<std::string> { "crosspromotion_MergeGarden_3.mp4", "crosspromotion_Tilewind_2.mp4" }));
}

// The index is taken modulo the number of apps: with three apps, 7 gives entry 1 and 3 gives entry
// 0. An empty list gives null, so callers have to check the result.
TEST_F(WzCrossPromotionHandlerTest, GetAppWrapsAroundAndInstalledTestsFollowThePlatform)
{
    WzCrossPromotionHandler& handler = Handler();
    EXPECT_EQ(handler.GetApp(0), nullptr);
    EXPECT_FALSE(handler.IsAllAppInstalled()); // before any catalogue
    handler.m_finished = true;
    EXPECT_TRUE(handler.IsAllAppInstalled()); // parsed, nothing to promote
    for (const char* id : { "com.x.a", "com.x.b", "com.x.c" }) {
        auto app = std::make_shared<AppInfo>();
        app->m_name = id;
        app->m_bundleID = id;
        handler.m_apps.push_back(app);
    }
    EXPECT_EQ(handler.GetApp(7), handler.m_apps[1]);
    EXPECT_EQ(handler.GetApp(3), handler.m_apps[0]);

    EXPECT_FALSE(handler.IsAllAppInstalled());
    // Given in another order than the app list, since the test is for membership and not for
    // position.
    SettingsStore::I().SetString(Device::INSTALLED_PACKAGES_KEY, "com.x.b,com.x.a");
    // The walk stops at the first game not installed; the ones after it are not asked.
    EXPECT_FALSE(handler.IsAllAppInstalled());
    EXPECT_TRUE(handler.m_apps[0]->m_installed);
    EXPECT_TRUE(handler.m_apps[1]->m_installed);
    EXPECT_FALSE(handler.m_apps[2]->m_installed);
    SettingsStore::I().SetString(Device::INSTALLED_PACKAGES_KEY, "com.x.c");
    // Once installed, an app stays installed for the object's life.
    EXPECT_TRUE(handler.IsAllAppInstalled());

    // A failing platform test counts as not installed, with its log lines.
    Log::Capture log;
    AppInfo broken;
    broken.m_bundleID = "not a package id";
    EXPECT_FALSE(broken.IsAppInstalled());
    EXPECT_TRUE(log.Contains(" ********LaunchOtherApp "));
    EXPECT_TRUE(log.Contains("exceptioninvalid package id"));
}

// App names become part of a file path and of an address, so names with separators, dot-dot,
// control characters, no characters or too many are refused before either is built.
TEST_F(WzCrossPromotionHandlerTest, HostileAppNamesAreSkippedAndNothingLeavesTheDataFolder)
{
    // One byte over the limit, so the entry is refused for its length alone; its characters are
    // harmless.
    const std::string longName(CrossPromoFiles::MAX_NAME_BYTES + 1, 'n');
    ServeCatalogue("L\n{\n"
                   "APP \"../escape\" \"com.x.a\" 1\n"
                   "APP \"..\" \"com.x.b\" 1\n"
                   "APP \"/tmp/absolute\" \"com.x.c\" 1\n"
                   "APP \"sub/dir\" \"com.x.d\" 1\n"
                   "APP \"back\\\\slash\" \"com.x.e\" 1\n"
                   "APP \"ctl\x01name\" \"com.x.f\" 1\n"
                   "APP \""
            + longName
            + "\" \"com.x.g\" 1\n"
              "APP \"\" \"com.x.h\" 1\n"
              "APP \"Tilewind\" \"com.frandle.tilewind\" 2\n"
              "}\n",
        { "Tilewind" });
    Log::Capture log;
    WzCrossPromotionHandler& handler = Handler();
    ASSERT_TRUE(RunToEnd(handler.StartDownload()));
    // All nine lines parse, including the eight bad ones; names are checked later, when the videos
    // are about to be downloaded.
    ASSERT_EQ(handler.m_tempList.size(), 9u);
    ASSERT_TRUE(RunUntil([&] { return handler.GetAppCount() == 1; }));
    RunUntil([] { return RoutineScheduler::ActiveCount() == 0; });
    EXPECT_EQ(Names(handler), (std::vector<std::string> { "Tilewind" }));
    EXPECT_EQ(DataFiles(m_data.Path()), (std::vector<std::string> { "crosspromotion_Tilewind_2.mp4" }));
    // The three entries are the catalogue, the videos folder and the one video in it.
    EXPECT_EQ(DataFiles(m_promo.Path()).size(), 3u); // nothing was written beside the served files
    size_t skipped = 0;
    // Searching again from one past the last match counts each occurrence once.
    for (size_t at = log.Text().find("skipping an app"); at != std::string::npos; at = log.Text().find("skipping an app", at + 1)) {
        ++skipped;
    }
    EXPECT_EQ(skipped, 8u);
    // Only the plain name went out as a request.
    EXPECT_EQ(m_services->Requests()["requests"].size(), 2u);

    struct Name {
        std::string name;
        bool safe;
    };
    // The explicit length of 5 keeps the embedded zero byte and the x after it; without it the
    // string would end at "nul" and pass as a plain name.
    for (const Name& n : std::vector<Name> { { "Blockaroo", true }, { "Merge Garden", true }, { "a..b", false }, { ".", false },
             { std::string("nul\0x", 5), false }, { "tab\tname", false }, { std::string(128, 'x'), true } }) {
        EXPECT_EQ(CrossPromoFiles::IsSafeName(n.name), n.safe) << n.name;
    }
    // The address builder escapes its input by itself: the space becomes %20 and the slash %2F,
    // while the dots stay. A name cannot add a path segment even here, where the name check is not
    // involved.
    EXPECT_EQ(handler.VideoUrl("Merge Garden/.."), m_services->Url() + "/promo/videos/Merge%20Garden%2F...mp4?attredirects=0&d=1");
}

// The product name is removed from the path as text and its slashes stay, so "/The Frandle
// 3D/saves" becomes "//saves". The system treats the double slash as one, which is why the file is
// found under "/saves" below.
TEST_F(WzCrossPromotionHandlerTest, TheProductNameIsTakenOutOfTheFolderPath)
{
    FileSystem::SetPersistentDataPath(m_data.Path() + "/The Frandle 3D/saves");
    EXPECT_EQ(CrossPromoFiles::Folder(), m_data.Path() + "//saves");
    ServeCatalogue("L\n{\nAPP \"Tilewind\" \"com.frandle.tilewind\" 2\n}\n", { "Tilewind" });
    WzCrossPromotionHandler& handler = Handler();
    ASSERT_TRUE(RunToEnd(handler.StartDownload()));
    ASSERT_TRUE(RunUntil([&] { return handler.GetAppCount() == 1; }));
    EXPECT_TRUE(std::filesystem::exists(m_data.Path() + "/saves/crosspromotion_Tilewind_2.mp4"));
}

} // namespace
