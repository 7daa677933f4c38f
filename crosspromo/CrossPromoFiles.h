#pragma once
#include <optional>
#include <string>
#include <string_view>

// Where the promotion keeps its files, and the rules for names that come from the downloaded
// catalogue. A catalogue name becomes part of a file name, so it must be a plain name: no "..",
// no folder separator, no control character or NUL, and not over-long; anything else is refused
// before a path is built from it.
class CrossPromoFiles {
public:
    // Longest accepted app name, in bytes; keeps "crosspromotion_{name}_{version}.mp4" well inside
    // the file systems' 255-byte limit.
    static constexpr size_t MAX_NAME_BYTES = 128;

    // The persistent data folder with every occurrence of the product name removed.
    static std::string Folder();
    static bool IsSafeName(std::string_view name);
    // "crosspromotion_{name}_{version}", or none for an unsafe name.
    static std::optional<std::string> CacheFileName(std::string_view appName, int version);
    // Percent-encoding of a name for the path of a URL.
    static std::string UrlEncode(std::string_view text);
};
