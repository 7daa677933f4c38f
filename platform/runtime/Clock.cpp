/*
 * Converts between calendar dates and ticks, and serves wall-clock and frame time. Wall-clock
 * readings go through one replaceable source, created as the system clock on first use. BeginFrame
 * advances the frame counters and, if a manual source follows frames, moves that source as well.
 * The state is global and has no locking.
 */
#include "platform/runtime/Clock.h"

#include <chrono>
#include <ctime>

namespace {

// Days from 0001-01-01 to the given civil date (Howard Hinnant's days-from-civil, shifted).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls last.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Checked with 0001-01-01: y becomes 0 and doy 306, so 306 - 719468 + 719162 = 0.
    const int64_t daysSince1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysSince1970 + 719162; // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(int64_t daysSince0001, int& year, int& month, int& day)
{
    // Moves the zero day to 0000-03-01, a net shift of 306 days, so the 400-year eras of 146097
    // days divide evenly.
    int64_t z = daysSince0001 - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days gathered so far, so that dividing by 365 gives the year within the
    // era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    year = static_cast<int>(y + (m <= 2));
    month = static_cast<int>(m);
    day = static_cast<int>(d);
}

constexpr int64_t UNIX_EPOCH_TICKS = 719162LL * DateTime::TICKS_PER_DAY;

class SystemClockSource final : public ClockSource {
public:
    DateTime UtcNow() override
    {
        using namespace std::chrono;
        const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
        return DateTime::FromUnixMilliseconds(ms);
    }
    int UtcOffsetMinutes() override
    {
        std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        // tm_gmtoff is in seconds east of UTC, daylight saving included: 19800 gives 330 minutes.
        return static_cast<int>(local.tm_gmtoff / 60);
    }
};

std::unique_ptr<ClockSource> g_source;
// Not an owner: it points at the object g_source holds when that is a manual source, and is null
// otherwise.
ManualClockSource* g_manual { nullptr };

ClockSource& Source()
{
    if (!g_source) {
        g_source = std::make_unique<SystemClockSource>();
    }
    return *g_source;
}

} // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second)
{
    // The parts are not range-checked; hour 24 simply lands on the next day.
    const int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    return { days * TICKS_PER_DAY + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TICKS_PER_SECOND };
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms) { return { UNIX_EPOCH_TICKS + ms * 10'000 }; }

int64_t DateTime::ToUnixMilliseconds() const { return (ticks - UNIX_EPOCH_TICKS) / 10'000; }

int DateTime::Year() const
{
    int y, m, d;
    CivilFromDays(ticks / TICKS_PER_DAY, y, m, d);
    return y;
}

int DateTime::Month() const
{
    int y, m, d;
    CivilFromDays(ticks / TICKS_PER_DAY, y, m, d);
    return m;
}

int DateTime::Day() const
{
    int y, m, d;
    CivilFromDays(ticks / TICKS_PER_DAY, y, m, d);
    return d;
}

DateTime Clock::UtcNow() { return Source().UtcNow(); }

DateTime Clock::Now()
{
    ClockSource& source = Source();
    // The offset is added to the ticks themselves, so the result reads as local time and must not
    // be converted to Unix time as if it were UTC.
    return source.UtcNow().AddSeconds(source.UtcOffsetMinutes() * 60.0);
}

int Clock::UtcOffsetMinutes() { return Source().UtcOffsetMinutes(); }

void Clock::SetSource(std::unique_ptr<ClockSource> source)
{
    // Must come before the move, which empties source. Replacing the source destroys the old one,
    // so manual pointers handed out earlier become invalid.
    g_manual = dynamic_cast<ManualClockSource*>(source.get());
    g_source = std::move(source);
}

ManualClockSource* Clock::UseManual(DateTime utc, int offsetMinutes)
{
    SetSource(std::make_unique<ManualClockSource>(utc, offsetMinutes));
    return g_manual;
}

ManualClockSource* Clock::Manual() { return g_manual; }

void Clock::BeginFrame(float unscaledDeltaTime)
{
    s_unscaledDeltaTime = unscaledDeltaTime;
    // Scale 0 freezes game time while unscaled time and the frame count go on.
    s_deltaTime = unscaledDeltaTime * s_timeScale;
    s_unscaledTime += unscaledDeltaTime;
    s_gameTime += s_deltaTime;
    ++s_frameCount;
    if (g_manual && g_manual->followFrames) {
        g_manual->Advance(unscaledDeltaTime);
    }
}

void Clock::Reset()
{
    s_deltaTime = s_unscaledDeltaTime = 0;
    s_gameTime = s_unscaledTime = 0;
    s_timeScale = 1;
    s_fixedDeltaTime = 0.02f;
    s_frameCount = 0;
    // Also clears g_manual; the next reading creates a system source again.
    SetSource(nullptr);
}
