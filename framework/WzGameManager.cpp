#include "framework/WzGameManager.h"

void WzGameManager::Awake()
{
    s_instance = this;
    m_videoCallback = nullptr;
}

void WzGameManager::OnDestroy()
{
    if (s_instance.Get() == this) {
        s_instance.Reset();
    }
}

bool WzGameManager::ShowVideoAds(std::string_view, VideoCallback onClosed)
{
    if (onClosed) {
        onClosed(false);
    }
    return false;
}

bool WzGameManager::ShowPPVideoAds(std::string_view placement, VideoCallback onClosed) { return ShowVideoAds(placement, std::move(onClosed)); }
