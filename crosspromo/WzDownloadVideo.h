#pragma once
#include <string>

#include "crosspromo/WzDownloader.h"

// Downloads a video into the promotion folder as "{fileName}.mp4", or finds it there from an
// earlier run without any network access. The bytes go to a temporary file that is renamed into
// place, so an interrupted run never leaves a file a later run would take for a whole video.
class WzDownloadVideo final : public WzDownloader {
public:
    static constexpr size_t MAX_VIDEO_BYTES = size_t { 64 } << 20;

    // `cache` is carried for callers; a stored file is always used.
    Routine DownLoad(std::string sURL, std::string fileName, bool cache);

    std::string m_videoClipPath;
};
