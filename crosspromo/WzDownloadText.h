#pragma once
#include <string>

#include "crosspromo/WzDownloader.h"

// Downloads a text (the catalogue) into m_text. Texts are never stored on the device.
class WzDownloadText final : public WzDownloader {
public:
    Routine DownLoad(std::string url);

    std::string m_text;
};
