/*
 * Appends each share as one JSON line to a record file and reads that file back into requests.
 * Share and RecordedShares are tied by RecordPath and by the JSON key names, so a key changed in
 * one must change in the other.
 */
#include "platform/share/NativeShare.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "platform/device/Clipboard.h"
#include "platform/runtime/Log.h"
#include "platform/store/FileSystem.h"

namespace {

std::string RecordPath() { return FileSystem::Join(FileSystem::PersistentDataPath(), NativeShare::RECORD_FILE); }

} // namespace

bool NativeShare::Share(const ShareRequest& request)
{
    const nlohmann::json record = {
        { "body", request.body },
        { "image_path", request.imagePath },
        { "link", request.link },
        { "subject", request.subject },
        { "mime_type", request.mimeType },
        { "chooser", request.showChooser },
        { "chooser_title", request.chooserTitle },
    };
    Log::Info("share: " + request.imagePath + " (" + request.mimeType + ") \"" + request.subject + "\" " + request.link);
    FileSystem::CreateDirectories(FileSystem::PersistentDataPath());
    std::ofstream file(RecordPath(), std::ios::app | std::ios::binary);
    if (!file) {
        Log::Info("share: cannot record in " + RecordPath());
        return false;
    }
    // Indent -1 keeps the record on one line, and a line break inside a text is escaped, so
    // getline gets back whole records. Invalid UTF-8 is replaced; the default handler would throw.
    file << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    // A share without a link leaves the clipboard as it was.
    if (!request.link.empty()) {
        Clipboard::SetText(request.link);
    }
    return static_cast<bool>(file);
}

std::vector<ShareRequest> NativeShare::RecordedShares()
{
    std::vector<ShareRequest> shares;
    const std::optional<std::string> text = FileSystem::ReadAll(RecordPath());
    if (!text) {
        return shares;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        // With exceptions off, a line that is cut short parses to a discarded value, which is not
        // an object and is skipped. Keys absent from a good line take the defaults below.
        const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_object()) {
            continue;
        }
        ShareRequest r;
        r.body = record.value("body", "");
        r.imagePath = record.value("image_path", "");
        r.link = record.value("link", "");
        r.subject = record.value("subject", "");
        r.mimeType = record.value("mime_type", "");
        r.showChooser = record.value("chooser", false);
        r.chooserTitle = record.value("chooser_title", "");
        shares.push_back(std::move(r));
    }
    return shares;
}

bool NativeShare::RequestReview() { return false; }
