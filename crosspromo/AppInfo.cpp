/*
 * Answers store-link and installed questions for a promoted game by passing its bundle id to
 * WzCrossPromotionHandler.
 */
#include "crosspromo/AppInfo.h"

#include "crosspromo/WzCrossPromotionHandler.h"

std::string AppInfo::GetStoreLink() const { return WzCrossPromotionHandler::GetStoreLink(m_bundleID); }

bool AppInfo::IsAppInstalled()
{
    if (m_installed) {
        return true;
    }
    m_installed = WzCrossPromotionHandler::IsAppInstalled(m_bundleID);
    return m_installed;
}
