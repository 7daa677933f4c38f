/*
 * Keeps the balance, the daily counts and the last active date in QoStore, and tells one static
 * listener about writes to the balance. Writers change the store first and notify afterwards, so
 * the listener gets the new value. Building the manager with a host starts a time request, whose
 * answer runs through OnWorldTime, LocalDateOf and ActiveDay. The counter writers do not call
 * Save, so callers chain it themselves, while ActiveDay saves its own changes.
 */
#include "cash_sdk/QoAchievementManager.h"

#include <cstdio>

#include "cash_sdk/QoBase.h"
#include "cash_sdk/QoJson.h"
#include "cash_sdk/QoSdk.h"
#include "platform/runtime/Clock.h"

// Takes the name just written and ignores all but the cash counter. The listener also runs when
// the written value equals the old one.
void QoAchievementManager::CashMayHaveChanged(std::string_view name)
{
    if (name == CASH_AMOUNT && _cashListener) {
        _cashListener(QoStore::GetInt(CASH_AMOUNT, 0));
    }
}

QoAchievementManager& QoAchievementManager::AddCash(int32_t cents)
{
    QoStore::AddInt(CASH_AMOUNT, cents);
    CashMayHaveChanged(CASH_AMOUNT);
    return *this;
}

QoAchievementManager& QoAchievementManager::SubCash(int32_t cents)
{
    // Negated as unsigned because negating the smallest 32-bit integer would overflow.
    QoStore::AddInt(CASH_AMOUNT, static_cast<int32_t>(0u - static_cast<uint32_t>(cents)));
    CashMayHaveChanged(CASH_AMOUNT);
    return *this;
}

int32_t QoAchievementManager::GetCash() const { return QoStore::GetInt(CASH_AMOUNT, 0); }

QoAchievementManager& QoAchievementManager::SetAchievement(std::string_view name, int32_t value)
{
    QoStore::SetInt(name, value);
    CashMayHaveChanged(name);
    return *this;
}

QoAchievementManager& QoAchievementManager::AddAchievement(std::string_view name, int32_t value)
{
    QoStore::AddInt(name, value);
    CashMayHaveChanged(name);
    return *this;
}

int32_t QoAchievementManager::GetAchievement(std::string_view name) const { return QoStore::GetInt(name, 0); }

QoAchievementManager& QoAchievementManager::SaveReviewID(std::string_view id)
{
    // Each id goes in behind a comma, so an empty list that gets a and then b becomes ",a,b".
    QoStore::SetString(REVIEW_ID, QoStore::GetString(REVIEW_ID, "") + "," + std::string(id));
    return *this;
}

QoAchievementManager& QoAchievementManager::Save()
{
    QoStore::Save();
    return *this;
}

bool QoAchievementManager::OnWorldTime(const std::string& body)
{
    // With exceptions switched off, unreadable text gives a discarded value, which is no object
    // and so ends in the error branch below.
    const QoJson::Json json = QoJson::Json::parse(body, nullptr, false);
    const auto it = json.is_object() ? json.find("timestamp") : json.end();
    if (!json.is_object() || it == json.end() || !it->is_number_integer()) {
        QoBase::Log("cal timestamp error 0 time answer is not readable: " + body);
        return false;
    }
    // Dates from 1970 to the end of year 9999 only; anything else is a broken answer, not a day.
    constexpr int64_t LAST_MILLISECOND = 253'402'300'799'999;
    // The parser holds non-negative integers as unsigned. They are compared in that type first,
    // since a huge one could turn negative when read as int64_t.
    const bool inRange = it->is_number_unsigned() ? it->get<uint64_t>() <= static_cast<uint64_t>(LAST_MILLISECOND)
                                                  : it->get<int64_t>() >= 0 && it->get<int64_t>() <= LAST_MILLISECOND;
    const int64_t ms = inRange ? it->get<int64_t>() : 0;
    if (!inRange) {
        QoBase::Log("cal timestamp error 0 time answer is out of range: " + body);
        return false;
    }
    const std::string date = LocalDateOf(ms);
    QoBase::Log("call timestamp succes and get " + date);
    ActiveDay(date);
    return true;
}

void QoAchievementManager::ActiveDay(const std::string& date)
{
    // A count of 0 means no day was recorded yet: the date is stored and the daily counts stay as
    // they are.
    if (QoStore::GetInt(ACTIVE_DAY, 0) == 0) {
        QoStore::SetInt(ACTIVE_DAY, 1);
        QoStore::SetString(LAST_DATE, date);
        QoStore::Save();
        return;
    }
    // Any different date counts as a new day, an earlier one included; the same date again changes
    // nothing.
    if (date != QoStore::GetString(LAST_DATE, NO_DATE)) {
        QoBase::Log("date has updated and reset some achieve");
        QoStore::AddInt(ACTIVE_DAY, 1);
        QoStore::SetString(LAST_DATE, date);
        QoStore::SetInt(TODAY_SHOW_AD_NUMBER, 0);
        QoStore::SetInt(TODAY_GET_CASH_NUMBER, 0);
        QoStore::Save();
    }
}

std::string QoAchievementManager::LocalDateOf(int64_t unixMilliseconds)
{
    const int64_t seconds = unixMilliseconds / 1000;
    // The offset is added before the calendar fields are read. With an offset of 480 minutes,
    // 72000000 ms is 20:00 UTC on 1970-01-01 and gives "1970-01-02".
    const DateTime local = DateTime::FromUnixMilliseconds(seconds * 1000).AddSeconds(Clock::UtcOffsetMinutes() * 60.0);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.Year(), local.Month(), local.Day());
    return text;
}

QoAchievementManager::QoAchievementManager(QoSdk& host) { CallWorldTime(host); }

void QoAchievementManager::CallWorldTime(QoSdk& host)
{
    // Both callbacks capture this, so the manager must outlive the request and must not move while
    // it runs.
    QoBase::HttpGET(
        host, QoSdk::TIME_UTL(),
        [this](const std::string& body) {
            // Set before the body is read, so it turns true even when the answer proves unusable.
            worldTimeFinished = true;
            OnWorldTime(body);
        },
        [this](int64_t code, const std::string& message) {
            worldTimeFinished = true;
            QoBase::Log("cal timestamp error " + std::to_string(code) + " " + message);
        });
}
