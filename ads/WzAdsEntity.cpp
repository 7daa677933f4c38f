/*
 * Restarts the time cap through Existing, so no handler is created just for this.
 */
#include "ads/WzAdsEntity.h"

#include "ads/WzAdsHandler.h"

void WzAdsEntity::OnInterstitialEnd()
{
    if (WzAdsHandler* ads = WzAdsHandler::Existing()) {
        ads->ResetTimer(0);
    }
}
