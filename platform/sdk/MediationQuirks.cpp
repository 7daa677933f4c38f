/*
 * Turns a comma-separated text into callback quirks for test and soak runs. Parsing stops at the
 * first bad item and yields no quirks at all, while the environment path logs that reason and
 * carries on with the defaults.
 */
#include "platform/sdk/MediationQuirks.h"

#include <charconv>
#include <cstdlib>

#include "platform/runtime/Log.h"

std::optional<MediationQuirks> MediationQuirks::Parse(std::string_view text, std::string& error)
{
    MediationQuirks quirks;
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        // With no comma left the rest becomes empty, which ends the loop; empty items, as in
        // "duplicate,,late:30", are skipped.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        if (item.empty()) {
            continue;
        }
        if (item == "duplicate") {
            quirks.duplicate = true;
        } else if (item == "after-reload") {
            quirks.afterSceneLoad = true;
        } else if (item.starts_with("late:")) {
            const std::string_view number = item.substr(5);
            int frames = 0;
            const auto [end, code] = std::from_chars(number.data(), number.data() + number.size(), frames);
            // from_chars stops at the first non-digit, so the end check is what rejects
            // "late:30x"; "late:" fails on the code and "late:-1" on the sign.
            if (code != std::errc() || end != number.data() + number.size() || frames < 0) {
                error = "late needs a frame count: " + std::string(item);
                return std::nullopt;
            }
            quirks.lateFrames = frames;
        } else {
            error = "unknown ad quirk: " + std::string(item);
            return std::nullopt;
        }
    }
    return quirks;
}

MediationQuirks MediationQuirks::FromEnvironment()
{
    const char* text = std::getenv("FRANDLE_AD_QUIRKS");
    if (!text || !*text) {
        return {};
    }
    std::string error;
    if (auto quirks = Parse(text, error)) {
        return *quirks;
    }
    Log::Info("ads: FRANDLE_AD_QUIRKS ignored: " + error);
    return {};
}
