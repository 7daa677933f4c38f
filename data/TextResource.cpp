/*
 * Maps a resource path to a text file under the asset folder and loads it. Load relies on FilePath
 * to refuse unsuitable paths before the disk is touched, then reads and decodes, giving nullopt as
 * soon as a step fails.
 */
#include "data/TextResource.h"

#include "platform/crypto/TextDecoding.h"
#include "platform/store/FileSystem.h"

std::optional<std::string> TextResource::FilePath(std::string_view resourcePath)
{
    if (resourcePath.empty() || resourcePath.front() == '/' || resourcePath.front() == '\\'
        || resourcePath.find('\0') != std::string_view::npos || resourcePath.find(':') != std::string_view::npos) {
        return std::nullopt;
    }
    size_t pos = 0;
    // Running while pos equals the size makes a trailing slash yield an empty last segment, which
    // is rejected like the one in "Text//Menu".
    while (pos <= resourcePath.size()) {
        size_t end = resourcePath.find_first_of("/\\", pos);
        if (end == std::string_view::npos) {
            end = resourcePath.size();
        }
        std::string_view segment = resourcePath.substr(pos, end - pos);
        if (segment.empty() || segment == "." || segment == "..") {
            return std::nullopt;
        }
        pos = end + 1;
    }
    std::string relative(resourcePath);
    for (char& c : relative) {
        if (c == '\\') {
            c = '/';
        }
    }
    return FileSystem::Join(FileSystem::AssetPath(), relative + EXTENSION);
}

std::optional<TextResource> TextResource::Load(std::string_view resourcePath)
{
    std::optional<std::string> path = FilePath(resourcePath);
    if (!path) {
        return std::nullopt;
    }
    std::optional<std::string> bytes = FileSystem::ReadAll(*path);
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<std::string> text = TextDecoding::Decode(*bytes, TextDecoding::Invalid::Replace);
    if (!text) {
        return std::nullopt;
    }
    // The name is the last segment only: "Text/Eng/Menu" gives "Menu".
    size_t slash = resourcePath.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? resourcePath : resourcePath.substr(slash + 1));
    return TextResource(std::move(name), std::move(*text));
}
