#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/AppInfo.h"
#include "crosspromo/AppURLInfo.h"
#include "framework/Singleton.h"
#include "platform/runtime/Handle.h"

class WzDownloadText;
class WzDownloadVideo;

// The studio's other games: downloads the catalogue, then one video per listed game (one at a
// time, reusing videos stored by earlier runs), and offers the games whose video is on the device.
// Until StartDownload has parsed a catalogue it offers nothing. m_apps grows while the videos come
// in; its entries are shared, so a view holding one keeps it valid while the list grows.
//
// The catalogue and video addresses are deployment settings ("promo_catalogue_url",
// "promo_video_url" with {0} for the app name); FRANDLE_PROMO_HOST replaces the scheme and host of both.
class WzCrossPromotionHandler : public Singleton<WzCrossPromotionHandler> {
public:
    static constexpr std::string_view PRODUCT_NAME = "The Frandle 3D";
    static constexpr std::string_view APP_NAME_DEV = "Rivadazeru3z";

    Handle<WzDownloadText> m_textDownloader;
    // A video downloader, whatever its name says.
    Handle<WzDownloadVideo> m_imageDownloader;
    std::vector<AppURLInfo> m_tempList;
    std::vector<std::shared_ptr<AppInfo>> m_apps;
    bool m_finished { false };
    // How many popup requests pass between two offers.
    int m_remainingCounter { 5 };

    Routine StartDownload();
    void StartDownloadVideos();
    Routine DownloadVideos();
    // Starts StartDownload on this handler the first time it is asked in this process.
    void StartDownloadOncePerLaunch();

    bool GetAppList(const std::string& text);
    // The catalogue's "APP" lines that carry a name, a package id and a version, in order; nothing
    // for a text that does not parse.
    static std::vector<AppURLInfo> ParseAppList(std::string_view text);
    bool IsAvailable() const { return m_finished && !m_apps.empty(); }
    bool IsAllAppInstalled();
    // The entry at appCounter modulo the count (counters are not negative); none without entries.
    std::shared_ptr<AppInfo> GetApp(int appCounter) const;
    int GetAppCount() const { return static_cast<int>(m_apps.size()); }

    static std::string GetStoreLink(std::string_view bundleID);
    // The platform's launch-intent test; a failure of the test counts as not installed.
    static bool IsAppInstalled(std::string_view bundleID);

    static std::string CatalogueUrl();
    // The video address for an app, its name percent-encoded.
    static std::string VideoUrl(std::string_view appName);

    // A fresh process for the handler; for tests only.
    static void ResetForTests();

protected:
    void Awake() override;

private:
    static inline bool s_downloadStarted { false };
};
