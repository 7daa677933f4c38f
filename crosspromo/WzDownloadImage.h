#pragma once
#include <memory>
#include <string>

#include "crosspromo/WzDownloader.h"

class Texture;

// Downloads a picture into m_texture and stores it as "{fileName}.png" in the promotion folder; a
// stored file is read from the device instead of the network.
class WzDownloadImage final : public WzDownloader {
public:
    static constexpr size_t MAX_IMAGE_BYTES = size_t { 16 } << 20;

    Routine DownLoad(std::string sURL, std::string fileName, bool cache);

    std::shared_ptr<Texture> m_texture;
};
