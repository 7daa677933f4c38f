// The catalogue's grammar on its own, so the parser can be fuzzed without the rest of the handler.
#include "crosspromo/WzCrossPromotionHandler.h"

#include "data/TagFile.h"

std::vector<AppURLInfo> WzCrossPromotionHandler::ParseAppList(std::string_view text)
{
    std::vector<AppURLInfo> entries;
    TagFile file;
    if (file.LoadFromData(text) != TagFile::LOAD_OK) {
        return entries;
    }
    for (const TagLine* line : file.m_root.m_lines) {
        if (line->m_name != "APP") {
            continue;
        }
        AppURLInfo entry;
        if (!line->GetArgString(0, entry.appName) || !line->GetArgString(1, entry.bundleID) || !line->GetArgInt(2, entry.version)) {
            continue;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
