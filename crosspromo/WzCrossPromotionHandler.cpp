/*
 * Fetches a catalogue text, parses it into entries and downloads one video per entry, adding a
 * game to m_apps only once its video is on the device. StartDownloadOncePerLaunch starts
 * StartDownload, which waits for the text, fills m_tempList, sets m_finished and starts
 * DownloadVideos as a routine of its own. Each downloader is one reused component, so its result
 * has to be read before its next transfer begins. The views ask for games while m_apps may still
 * be growing.
 */
#include "crosspromo/WzCrossPromotionHandler.h"

#include "crosspromo/CrossPromoFiles.h"
#include "crosspromo/WzDownloadText.h"
#include "crosspromo/WzDownloadVideo.h"
#include "framework/DeploymentConfig.h"
#include "framework/WzHelper.h"
#include "platform/device/Device.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"

namespace {

constexpr std::string_view DEFAULT_CATALOGUE_URL = "http://127.0.0.1:8765/promo/applist_android_video.txt?attredirects=0&d=1";
constexpr std::string_view DEFAULT_VIDEO_URL = "http://127.0.0.1:8765/promo/videos/{0}.mp4?attredirects=0&d=1";

// The address with its scheme and host replaced by FRANDLE_PROMO_HOST, when that is set.
std::string WithPromoHost(std::string url)
{
    const std::string host = DeploymentConfig::Get("promo_host", "FRANDLE_PROMO_HOST");
    if (host.empty()) {
        return url;
    }
    const size_t scheme = url.find("://");
    const size_t pathStart = scheme == std::string::npos ? std::string::npos : url.find('/', scheme + 3);
    std::string base = host;
    // The kept path brings its own leading slash, so slashes ending the host would double it.
    while (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    return base + (pathStart == std::string::npos ? std::string("/") : url.substr(pathStart));
}

} // namespace

void WzCrossPromotionHandler::Awake()
{
    // A downloader that is already assigned is kept; a child object is made only for an empty
    // handle.
    if (!m_textDownloader) {
        GameObject* child = GameObject::Create("TextDownloader", &GetTransform());
        m_textDownloader = child->AddComponent<WzDownloadText>();
    }
    if (!m_imageDownloader) {
        GameObject* child = GameObject::Create("ImageDownloader", &GetTransform());
        m_imageDownloader = child->AddComponent<WzDownloadVideo>();
    }
    m_finished = false;
}

std::string WzCrossPromotionHandler::CatalogueUrl()
{
    return WithPromoHost(DeploymentConfig::Get("promo_catalogue_url", nullptr, DEFAULT_CATALOGUE_URL));
}

std::string WzCrossPromotionHandler::VideoUrl(std::string_view appName)
{
    // The host is replaced before the name goes in, so the characters of the name play no part in
    // finding the path.
    std::string url = WithPromoHost(DeploymentConfig::Get("promo_video_url", nullptr, DEFAULT_VIDEO_URL));
    const size_t at = url.find("{0}");
    if (at != std::string::npos) {
        url.replace(at, 3, CrossPromoFiles::UrlEncode(appName));
    }
    return url;
}

Routine WzCrossPromotionHandler::StartDownload()
{
    WzDownloadText* text = m_textDownloader.Get();
    if (!text) {
        co_return;
    }
    co_await text->DownLoad(CatalogueUrl());
    // The handle is asked again after the wait because the component may be gone by then. On
    // failure m_finished stays false, so nothing is offered.
    if (!m_textDownloader || !m_textDownloader->IsSuccess()) {
        co_return;
    }
    GetAppList(m_textDownloader->m_text);
    // Set before any video has arrived; IsAvailable also needs an entry in m_apps, so it turns
    // true with the first stored video.
    m_finished = true;
    StartDownloadVideos();
}

void WzCrossPromotionHandler::StartDownloadVideos() { (void)StartRoutine(DownloadVideos()); }

void WzCrossPromotionHandler::StartDownloadOncePerLaunch()
{
    if (s_downloadStarted) {
        return;
    }
    // Set before the start and not cleared on failure, so a failed catalogue is not fetched again
    // by later calls.
    s_downloadStarted = true;
    (void)StartRoutine(StartDownload());
}

Routine WzCrossPromotionHandler::DownloadVideos()
{
    for (size_t i = 0; i < m_tempList.size(); ++i) {
        // A copy, because GetAppList may grow m_tempList during the wait below and a reference
        // would then dangle.
        const AppURLInfo entry = m_tempList[i];
        if (entry.appName == APP_NAME_DEV) {
            continue;
        }
        // The name comes from a downloaded text and becomes a file name.
        const std::optional<std::string> fileName = CrossPromoFiles::CacheFileName(entry.appName, entry.version);
        if (!fileName) {
            Log::Info("cross promotion: skipping an app whose name is not a plain file name (" + std::to_string(entry.appName.size())
                + " bytes)");
            continue;
        }
        WzDownloadVideo* video = m_imageDownloader.Get();
        if (!video) {
            co_return;
        }
        co_await video->DownLoad(VideoUrl(entry.appName), *fileName, true);
        // A failed video costs only its own game. If the downloader is gone, the next round finds
        // no pointer and ends the routine.
        if (!m_imageDownloader || !m_imageDownloader->IsSuccess()) {
            continue;
        }
        auto app = std::make_shared<AppInfo>();
        app->m_name = entry.appName;
        app->m_bundleID = entry.bundleID;
        // Read now, since the next transfer overwrites the downloader's path.
        app->m_videoPath = m_imageDownloader->m_videoClipPath;
        m_apps.push_back(std::move(app));
        Log::Info(entry.appName + " loaded");
    }
}

bool WzCrossPromotionHandler::GetAppList(const std::string& text)
{
    std::vector<AppURLInfo> entries = ParseAppList(text);
    // Entries are appended, so parsing a second text adds to the list instead of replacing it.
    m_tempList.insert(m_tempList.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
    return m_tempList.size() > 1;
}

bool WzCrossPromotionHandler::IsAllAppInstalled()
{
    if (!m_finished) {
        return false;
    }
    // With no entries the loop finds nothing to object to and the answer is true, which the banner
    // takes as having no game to show.
    for (const std::shared_ptr<AppInfo>& app : m_apps) {
        if (!app->IsAppInstalled()) {
            return false;
        }
    }
    return true;
}

std::shared_ptr<AppInfo> WzCrossPromotionHandler::GetApp(int appCounter) const
{
    if (m_apps.empty()) {
        return nullptr;
    }
    const int count = static_cast<int>(m_apps.size());
    // The remainder of a negative number is negative in C++, hence the added count: with 3
    // entries, counter 4 gives 1, and -1 gives -1 + 3 = 2.
    return m_apps[static_cast<size_t>(((appCounter % count) + count) % count)];
}

std::string WzCrossPromotionHandler::GetStoreLink(std::string_view bundleID) { return WzHelper::GetStoreLink(bundleID); }

bool WzCrossPromotionHandler::IsAppInstalled(std::string_view bundleID)
{
    Log::Info(" ********LaunchOtherApp ");
    const Device::LaunchTest test = Device::TestLaunchPackage(bundleID);
    if (!test.error.empty()) {
        Log::Info("exception" + test.error);
        return false;
    }
    return test.launchable;
}

void WzCrossPromotionHandler::ResetForTests()
{
    Singleton<WzCrossPromotionHandler>::ResetForTests();
    // The flag is static and outlives the instance, so it needs its own reset before a download
    // can start again.
    s_downloadStarted = false;
}
