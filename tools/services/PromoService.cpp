/*
 * Serves a catalogue text and videos straight from files on disk. Register installs two GET
 * handlers, each holding its own copy of the folder path, which call Catalogue or Video. Both give
 * the file's bytes with status 200, or a JSON error whose note says what was wrong.
 */
#include "tools/services/PromoService.h"

#include "tools/services/ServicesServer.h"

#include <httplib.h>

#include <fstream>
#include <optional>
#include <sstream>

namespace {

constexpr size_t MAX_NAME = 200;

std::optional<std::string> ReadFile(const std::string& path)
{
    // Binary mode keeps video bytes unchanged. An empty file gives an empty text, not none.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The name becomes part of a file path, so separators, "." and ".." are refused to keep the read
// inside the videos folder.
bool IsPlainName(const std::string& name)
{
    if (name.empty() || name.size() > MAX_NAME || name == "." || name == "..")
        return false;
    for (const char c : name) {
        // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed and be
        // refused as control characters.
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20)
            return false;
    }
    return true;
}

ServiceAnswer NotFound(const std::string& what)
{
    return ServiceAnswer::Json(404, R"({"error":"not found"})", what);
}

} // namespace

void PromoService::Register(ServicesServer& server, std::string folder)
{
    server.AddGet(CATALOGUE, CATALOGUE, [folder](const httplib::Request&, int64_t) { return Catalogue(folder); });
    // The group captures the name without its extension: /promo/videos/chess.mp4 gives "chess",
    // and Video adds ".mp4" again.
    server.AddGet(VIDEOS, R"(/promo/videos/([^/]+)\.mp4)", [folder](const httplib::Request& request, int64_t) {
        return Video(folder, request.matches.size() > 1 ? std::string(request.matches[1]) : std::string());
    });
}

ServiceAnswer PromoService::Catalogue(const std::string& folder)
{
    if (folder.empty())
        return NotFound("no promotion folder");
    const std::optional<std::string> text = ReadFile(folder + "/" + CATALOGUE_FILE);
    if (!text)
        return NotFound("no catalogue in " + folder);
    ServiceAnswer answer;
    answer.body = *text;
    answer.contentType = "text/plain;charset=utf-8";
    return answer;
}

ServiceAnswer PromoService::Video(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return NotFound("no promotion folder");
    if (!IsPlainName(name))
        return ServiceAnswer::Json(400, R"({"error":"bad video name"})", "bad video name");
    const std::optional<std::string> bytes = ReadFile(folder + "/videos/" + name + ".mp4");
    if (!bytes)
        return NotFound("no video " + name);
    ServiceAnswer answer;
    answer.body = *bytes;
    answer.contentType = "video/mp4";
    return answer;
}
