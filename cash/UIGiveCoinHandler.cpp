#include "cash/UIGiveCoinHandler.h"

#include <algorithm>

#include "core/UserData.h"

int UIGiveCoinHandler::GiveDiamonds(Vector3, int number, bool minus)
{
    if (number <= 0) {
        return 0;
    }
    if (minus) {
        UserData::RemoveCoins(number);
    } else {
        UserData::AddCoins(number);
    }
    return std::min(number, MAX_COINS);
}
