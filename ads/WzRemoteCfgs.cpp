/*
 * Binds each tuned value to its settings-store key and to the constant used as its fallback.
 * Getters and setters go through the same two helpers and keep no copy here, so the store is the
 * one source of truth.
 */
#include "ads/WzRemoteCfgs.h"

#include "platform/store/SettingsStore.h"

namespace {

// With nothing stored under first_ad_seconds, GetFirstAdSeconds answers 40; after
// SetFirstAdSeconds(25) it answers 25. The key strings identify saved values, so renaming one
// abandons what was stored under it.
int32_t Get(const char* key, int32_t fallback) { return SettingsStore::I().GetInt(key, fallback); }
void Set(const char* key, int32_t value) { SettingsStore::I().SetInt(key, value); }

} // namespace

int32_t WzRemoteCfgs::GetFirstAdSeconds() { return Get(remoteFirst_ad_seconds, first_ad_seconds); }
void WzRemoteCfgs::SetFirstAdSeconds(int32_t value) { Set(remoteFirst_ad_seconds, value); }
int32_t WzRemoteCfgs::GetAdFequencySeconds() { return Get(remoteAd_frequency_seconds, ad_frequency_seconds); }
void WzRemoteCfgs::SetAdFequencySeconds(int32_t value) { Set(remoteAd_frequency_seconds, value); }
int32_t WzRemoteCfgs::GetFirstAdLevel() { return Get(remoteFirst_ad_level, first_ad_level); }
void WzRemoteCfgs::SetFirstAdLevel(int32_t value) { Set(remoteFirst_ad_level, value); }
int32_t WzRemoteCfgs::GetAdFequencyLevels() { return Get(remoteAd_frequency_levels, ad_frequency_levels); }
void WzRemoteCfgs::SetAdFequencyLevels(int32_t value) { Set(remoteAd_frequency_levels, value); }
int32_t WzRemoteCfgs::GetRatingPopUp() { return Get(remote_rating_pop_up, rating_pop_up); }
void WzRemoteCfgs::SetRatingPopUp(int32_t value) { Set(remote_rating_pop_up, value); }
int32_t WzRemoteCfgs::GetPleaseRatePopUp() { return Get(remote_please_rate_pop_up, please_rate_pop_up); }
void WzRemoteCfgs::SetPleaseRatePopUp(int32_t value) { Set(remote_please_rate_pop_up, value); }
int32_t WzRemoteCfgs::GetDefaultAd() { return Get(remoteDefault_ad, default_ad); }
