// Fuzz entry for the promotion catalogue: parses arbitrary bytes into entries and builds every
// file name and address the download would make of them, checking that no name an entry yields as
// a file name could leave the data folder.
#include <cstddef>
#include <cstdint>
#include <string>

#include "crosspromo/CrossPromoFiles.h"
#include "crosspromo/WzCrossPromotionHandler.h"

namespace {

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const AppURLInfo& entry : WzCrossPromotionHandler::ParseAppList(text)) {
        const std::optional<std::string> name = CrossPromoFiles::CacheFileName(entry.appName, entry.version);
        if (name) {
            Check(name->find('/') == std::string::npos && name->find('\\') == std::string::npos);
            Check(name->find("..") == std::string::npos);
            Check(name->find('\0') == std::string::npos);
            Check(name->size() < 200);
        }
        const std::string encoded = CrossPromoFiles::UrlEncode(entry.appName);
        for (const char c : encoded) {
            Check(c != '/' && c != '?' && c != '#' && c != ' ' && static_cast<unsigned char>(c) > 32 && static_cast<unsigned char>(c) < 127);
        }
    }
    return 0;
}
