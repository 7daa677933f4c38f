/*
 * Builds the folder, file names and URL parts used for promotion files, turning down a catalogue
 * name before it can enter a file name.
 */
#include "crosspromo/CrossPromoFiles.h"

#include "crosspromo/WzCrossPromotionHandler.h"
#include "platform/store/FileSystem.h"

std::string CrossPromoFiles::Folder()
{
    std::string path = FileSystem::PersistentDataPath();
    const std::string_view product = WzCrossPromotionHandler::PRODUCT_NAME;
    // The search resumes where the text was cut, since what followed it has moved to that place.
    for (size_t at = path.find(product); at != std::string::npos; at = path.find(product, at)) {
        path.erase(at, product.size());
    }
    return path;
}

bool CrossPromoFiles::IsSafeName(std::string_view name)
{
    return !name.empty() && name.size() <= MAX_NAME_BYTES && name.find("..") == std::string_view::npos
        && FileSystem::IsPlainFileName(name) && name.find('\x7f') == std::string_view::npos;
}

std::optional<std::string> CrossPromoFiles::CacheFileName(std::string_view appName, int version)
{
    if (!IsSafeName(appName)) {
        return std::nullopt;
    }
    return "crosspromotion_" + std::string(appName) + "_" + std::to_string(version);
}

std::string CrossPromoFiles::UrlEncode(std::string_view text)
{
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be negative for bytes above 127, which would break the index into HEX.
        // A space (32) becomes %20, and a multi-byte UTF-8 character is encoded byte by byte.
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '_' || u == '.' || u == '~') {
            out += c;
        } else {
            out += '%';
            out += HEX[u >> 4];
            out += HEX[u & 15];
        }
    }
    return out;
}
