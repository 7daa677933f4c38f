#pragma once
#include "platform/runtime/Component.h"

// Where the game shows its cross promotion: the corner video banner while the home page is up, and
// one popup request each time the home page comes up (the popup itself decides which requests
// lead to an offer). Lives on the UI root beside the page manager.
class HomePromotion : public Component {
public:
    static constexpr int BANNER_CORNER = 3; // top right, clear of the home page's buttons

    int GetRequestCount() const { return m_requests; }

protected:
    void LateUpdate() override;

private:
    bool m_homeShown { false };
    bool m_bannerShown { false };
    int m_requests { 0 };
};
