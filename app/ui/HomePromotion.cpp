/*
 * Watches, in each late update, whether the home page is up and compares it with the previous
 * frame. Coming up makes one popup request, going away hides the banner, and while it stays up the
 * banner is tried until it shows.
 */
#include "app/ui/HomePromotion.h"

#include "crosspromo/views/UIWzCrossPromotion.h"
#include "crosspromo/views/UIWzCrossPromotionBanner.h"
#include "ui/UIHandler.h"
#include "ui/UIHome.h"

void HomePromotion::LateUpdate()
{
    UIHandler* handler = UIHandler::I();
    UIHome* home = handler ? handler->GetMenu<UIHome>() : nullptr;
    const bool homeShown = home && home->IsEnabled();
    if (homeShown && !m_homeShown) {
        // Counted even when there is no popup instance to ask.
        ++m_requests;
        if (UIWzCrossPromotion* popup = UIWzCrossPromotion::instance.Get()) {
            popup->ShowCrossPromotion();
        }
    }
    if (!homeShown && m_bannerShown) {
        UIWzCrossPromotionBanner::HideCrossPromotion();
        m_bannerShown = false;
    }
    // The videos arrive while the home page is up; the banner shows as soon as there is one.
    UIWzCrossPromotionBanner* banner = UIWzCrossPromotionBanner::instance.Get();
    if (homeShown && !m_bannerShown && banner && banner->IsHaveCrossPromotion()) {
        // Keeps the call's result, so a failed show is tried again next frame.
        m_bannerShown = UIWzCrossPromotionBanner::ShowCrossPromotion(static_cast<UIWzCrossPromotionBanner::POS>(BANNER_CORNER), { 0, 0, 0 });
    }
    m_homeShown = homeShown;
}
