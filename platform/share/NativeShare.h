#pragma once
#include <string>
#include <vector>

// What a share sheet is handed.
struct ShareRequest {
    std::string body;
    std::string imagePath;
    std::string link;
    std::string subject;
    std::string mimeType;
    bool showChooser { false };
    std::string chooserTitle;
};

// The device's share sheet and store review prompt. A desktop has neither: a share is recorded (a
// log line and one JSON line in the data folder's share record) and its link goes to the clipboard,
// so a person can paste it and a test can read what was shared.
class NativeShare {
public:
    static constexpr const char* RECORD_FILE = "share_records.jsonl";

    // True when the share was handed on (recorded, on a desktop).
    static bool Share(const ShareRequest& request);
    // Every share recorded in the data folder, oldest first; unreadable lines are skipped.
    static std::vector<ShareRequest> RecordedShares();
    // Asks for the store's review prompt; false when the platform has none (always, on a desktop).
    static bool RequestReview();
};
