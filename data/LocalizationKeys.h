#pragma once
#include <array>

// Text keys the code looks up in the language file "Text/Eng/Menu". A key used from code belongs
// here, so the language-file test can check that the packaged file defines it.
namespace LocalizationKeys {

// Message-box answer captions, indexed by the answer's value (YES = 0 ... WATCH = 9).
constexpr std::array<const char*, 10> MB_TEXT { "MB_YES", "MB_NO", "MB_OK", "MB_CANCEL", "MB_QUIT", "MB_CONTINUE",
    "MB_RETRY", "MB_LATER", "MB_RATE", "MB_WATCH" };

// The redeem page's line about the amount still needed; {0} is the amount.
constexpr const char* MENU_PP_REDEEM_NEEDED_DESC_TEXT = "MENU_PP_REDEEM_NEEDED_DESC_TEXT";

} // namespace LocalizationKeys
