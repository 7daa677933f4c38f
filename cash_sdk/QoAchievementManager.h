#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "cash_sdk/QoStore.h"

class QoSdk;

// Named integer counters over QoStore: the balance, active days, video and collect counts with daily
// copies, one counter per reward event, and the review ids. Writers return the manager so calls chain.
class QoAchievementManager {
public:
    static constexpr std::string_view ACTIVE_DAY { "active_day" };
    static constexpr std::string_view LAST_DATE { "last_date" };
    static constexpr std::string_view CASH_AMOUNT { "cash_amount" };
    static constexpr std::string_view SHOW_AD_NUMBER { "show_ad_number" };
    static constexpr std::string_view GET_CASH_NUMBER { "get_cash_number" };
    static constexpr std::string_view TODAY_SHOW_AD_NUMBER { "today_show_ad_number" };
    static constexpr std::string_view TODAY_GET_CASH_NUMBER { "today_get_cash_number" };
    static constexpr std::string_view REVIEW_ID { "review_ids" };
    static constexpr std::string_view NO_DATE { "0000-00-00" };

    // Hears every change of the cash counter with its new value, so a mirror of the balance (the
    // game's) can never fall behind: collecting, an accepted redeem's debit, or any direct write.
    using CashListener = std::function<void(int32_t cash)>;
    static void SetCashListener(CashListener listener) { _cashListener = std::move(listener); }

    QoAchievementManager() = default;
    // Asks the service clock for today's date through the host; the day check runs on the answer.
    explicit QoAchievementManager(QoSdk& host);

    QoAchievementManager& AddCash(int32_t cents);
    QoAchievementManager& SubCash(int32_t cents);
    int32_t GetCash() const;

    QoAchievementManager& SetAchievement(std::string_view name, int32_t value);
    QoAchievementManager& AddAchievement(std::string_view name, int32_t value);
    int32_t GetAchievement(std::string_view name) const;

    QoAchievementManager& SaveReviewID(std::string_view id);
    QoStore::Entries GetAllAchievement() const { return QoStore::GetAll(); }
    QoAchievementManager& Save();

    void CallWorldTime(QoSdk& host);
    // The answer of the time request: {"timestamp": milliseconds}. False when it cannot be read.
    bool OnWorldTime(const std::string& body);
    // Counts a new local date ("yyyy-MM-dd") and resets the daily copies when it differs from the last.
    void ActiveDay(const std::string& date);

    // The local date of a Unix time in milliseconds, "yyyy-MM-dd".
    static std::string LocalDateOf(int64_t unixMilliseconds);

    // Set once the time request has ended, answered or not.
    bool worldTimeFinished { false };

private:
    static void CashMayHaveChanged(std::string_view name);

    static inline CashListener _cashListener;
};
