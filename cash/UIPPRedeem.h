#pragma once
#include "ui/UIPage.h"

// The cash redeem information page. Its content (how much is still needed to cash out) comes with
// the cash issue; the pages that open it already name it, and its buttons stay hidden while the
// cash feature is off.
class UIPPRedeem : public UIPage { };
