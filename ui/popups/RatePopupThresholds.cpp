/*
 * Neither getter keeps a copy, so a value stored mid-session counts from the next call; without
 * one they answer 2 and 5.
 */
#include "ui/popups/RatePopupThresholds.h"

#include "platform/store/SettingsStore.h"

int32_t RatePopupThresholds::GetRatingPopUp() { return SettingsStore::I().GetInt(remote_rating_pop_up, rating_pop_up); }

int32_t RatePopupThresholds::GetPleaseRatePopUp()
{
    return SettingsStore::I().GetInt(remote_please_rate_pop_up, please_rate_pop_up);
}
