#pragma once
#include "tools/services/ServiceAnswer.h"

#include <string>
#include <string_view>

class ServicesServer;

// The cross-promotion host: the catalogue text and one video per game, read from a folder
// (--promo-dir) at every request, so a test can change the folder while the server runs.
//   GET /promo/applist_android_video.txt  -> DIR/applist_android_video.txt
//   GET /promo/videos/NAME.mp4            -> DIR/videos/NAME.mp4 (NAME a plain file name)
// Faults are set per endpoint: CATALOGUE for the text, VIDEOS for every video.
class PromoService {
public:
    static constexpr const char* CATALOGUE = "/promo/applist_android_video.txt";
    static constexpr const char* VIDEOS = "/promo/videos";
    static constexpr const char* CATALOGUE_FILE = "applist_android_video.txt";

    static bool IsEndpoint(std::string_view path) { return path == CATALOGUE || path == VIDEOS; }
    static void Register(ServicesServer& server, std::string folder);

    static ServiceAnswer Catalogue(const std::string& folder);
    static ServiceAnswer Video(const std::string& folder, const std::string& name);
};
