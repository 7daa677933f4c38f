#pragma once
#include <cstdint>
#include <memory>

// Calendar time in 100-ns ticks since 0001-01-01 00:00 (proleptic Gregorian), the unit the stored
// day stamps and the cash-out service's clock checks use.
struct DateTime {
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;

    int64_t ticks { 0 };

    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static DateTime FromUnixMilliseconds(int64_t ms);

    int64_t Ticks() const { return ticks; }
    int64_t ToUnixMilliseconds() const;
    DateTime Date() const { return { ticks - ticks % TICKS_PER_DAY }; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks / (TICKS_PER_SECOND * 3600) % 24); }
    int Minute() const { return static_cast<int>(ticks / (TICKS_PER_SECOND * 60) % 60); }
    int Second() const { return static_cast<int>(ticks / TICKS_PER_SECOND % 60); }
    // 0 = Sunday, as calendars count it.
    int DayOfWeek() const { return static_cast<int>((ticks / TICKS_PER_DAY + 1) % 7); }
    DateTime AddSeconds(double seconds) const { return { ticks + static_cast<int64_t>(seconds * TICKS_PER_SECOND) }; }
    DateTime AddDays(int days) const { return { ticks + days * TICKS_PER_DAY }; }
    double SecondsSince(DateTime earlier) const { return static_cast<double>(ticks - earlier.ticks) / TICKS_PER_SECOND; }

    auto operator<=>(const DateTime&) const = default;
};

// Where wall-clock readings come from. The system source reads the machine; tests install a manual one.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual DateTime UtcNow() = 0;
    virtual int UtcOffsetMinutes() = 0;
};

class ManualClockSource final : public ClockSource {
public:
    explicit ManualClockSource(DateTime utc, int offsetMinutes = 0) : m_utc(utc), m_offsetMinutes(offsetMinutes) { }

    DateTime UtcNow() override { return m_utc; }
    int UtcOffsetMinutes() override { return m_offsetMinutes; }

    void SetUtc(DateTime utc) { m_utc = utc; }
    void SetUtcOffsetMinutes(int minutes) { m_offsetMinutes = minutes; }
    void Advance(double seconds) { m_utc = m_utc.AddSeconds(seconds); }

    // When set, every frame's unscaled time moves the wall clock too, so timed waits and dates agree.
    bool followFrames { true };

private:
    DateTime m_utc;
    int m_offsetMinutes { 0 };
};

// The one clock every reading goes through: wall-clock dates and the frame clock.
class Clock {
public:
    static DateTime UtcNow();
    static DateTime Now(); // local time
    static int UtcOffsetMinutes();
    static DateTime StartOfLocalDay() { return Now().Date(); }

    // Installs a source (nullptr restores the system clock). Returns the installed manual source, if any.
    static void SetSource(std::unique_ptr<ClockSource> source);
    static ManualClockSource* UseManual(DateTime utc, int offsetMinutes = 0);
    static ManualClockSource* Manual();

    // Frame clock, advanced by the application once per frame.
    static float DeltaTime() { return s_deltaTime; }
    static float UnscaledDeltaTime() { return s_unscaledDeltaTime; }
    static double GameTime() { return s_gameTime; }
    static double UnscaledTime() { return s_unscaledTime; }
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }
    static float FixedDeltaTime() { return s_fixedDeltaTime; }
    static void SetFixedDeltaTime(float dt) { s_fixedDeltaTime = dt; }
    static int64_t FrameCount() { return s_frameCount; }

    // Called by the frame loop with the real (or fixed) seconds since the last frame.
    static void BeginFrame(float unscaledDeltaTime);
    // Back to time zero, scale 1, system clock: a fresh process, for tests.
    static void Reset();

private:
    static inline float s_deltaTime { 0 };
    static inline float s_unscaledDeltaTime { 0 };
    static inline double s_gameTime { 0 };
    static inline double s_unscaledTime { 0 };
    static inline float s_timeScale { 1 };
    static inline float s_fixedDeltaTime { 0.02f };
    static inline int64_t s_frameCount { 0 };
};
