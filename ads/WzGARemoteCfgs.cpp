#include "ads/WzGARemoteCfgs.h"

#include "ads/WzAdsHandler.h"

void WzGARemoteCfgs::Init()
{
    ++s_initCount;
    WzAdsHandler::Instance();
}

void WzGARemoteCfgs::UpdateConfigs()
{
    constexpr bool remoteValuesReady = false;
    if (s_applied || !remoteValuesReady) {
        return;
    }
    s_applied = true;
}
