// Clocks. The frame clock (`Time`) gives scaled and unscaled time per frame; `Clock` gives the
// wall clock of tasks and locks and the calendar clock (UTC and local). In the application they
// follow the real clocks; under the test harness they are manual and move only when told.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct TimeSpan {
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMinute = TicksPerSecond * 60;
  static constexpr int64_t TicksPerHour = TicksPerMinute * 60;
  static constexpr int64_t TicksPerDay = TicksPerHour * 24;

  int64_t ticks = 0;

  static constexpr TimeSpan FromTicks(int64_t t) { return {t}; }
  static TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * TicksPerSecond)}; }
  static TimeSpan FromMilliseconds(double ms) { return {static_cast<int64_t>(ms * TicksPerMillisecond)}; }
  static TimeSpan FromMinutes(double m) { return {static_cast<int64_t>(m * TicksPerMinute)}; }
  static TimeSpan FromHours(double h) { return {static_cast<int64_t>(h * TicksPerHour)}; }
  static TimeSpan FromDays(double d) { return {static_cast<int64_t>(d * TicksPerDay)}; }
  double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }
  double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
  double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
  double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
  int Days() const { return static_cast<int>(ticks / TicksPerDay); }
  int Hours() const { return static_cast<int>((ticks / TicksPerHour) % 24); }
  int Minutes() const { return static_cast<int>((ticks / TicksPerMinute) % 60); }
  int Seconds() const { return static_cast<int>((ticks / TicksPerSecond) % 60); }
  int Milliseconds() const { return static_cast<int>((ticks / TicksPerMillisecond) % 1000); }
  constexpr TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  constexpr TimeSpan operator-() const { return {-ticks}; }
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar date and time: 100-nanosecond ticks since 0001-01-01 00:00, proleptic Gregorian.
struct DateTime {
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

  int64_t ticks = 0;
  DateTimeKind kind = DateTimeKind::Unspecified;

  static DateTime UtcNow();
  static DateTime Now();
  static DateTime Today() { return Now().Date(); }
  static DateTime FromTicks(int64_t t, DateTimeKind k = DateTimeKind::Unspecified) { return {t, k}; }
  static DateTime FromUnixSeconds(double seconds);
  static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       int millisecond = 0, DateTimeKind k = DateTimeKind::Unspecified);
  // Reads "yyyy-MM-ddTHH:mm:ss[.fffffff][Z|+hh:mm]" and "M/d/yyyy h:mm:ss[ AM|PM]"; false when unreadable.
  static bool TryParse(const std::string& text, DateTime& out);

  double ToUnixSeconds() const;
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const { return static_cast<int>((ticks / TimeSpan::TicksPerHour) % 24); }
  int Minute() const { return static_cast<int>((ticks / TimeSpan::TicksPerMinute) % 60); }
  int Second() const { return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60); }
  int Millisecond() const { return static_cast<int>((ticks / TimeSpan::TicksPerMillisecond) % 1000); }
  int DayOfWeek() const { return static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7); }  // 0 = Sunday
  int DayOfYear() const;
  DateTime Date() const { return {ticks - ticks % TimeSpan::TicksPerDay, kind}; }
  TimeSpan TimeOfDay() const { return {ticks % TimeSpan::TicksPerDay}; }

  DateTime Add(TimeSpan s) const { return {ticks + s.ticks, kind}; }
  DateTime AddSeconds(double s) const { return Add(TimeSpan::FromSeconds(s)); }
  DateTime AddMilliseconds(double ms) const { return Add(TimeSpan::FromMilliseconds(ms)); }
  DateTime AddMinutes(double m) const { return Add(TimeSpan::FromMinutes(m)); }
  DateTime AddHours(double h) const { return Add(TimeSpan::FromHours(h)); }
  DateTime AddDays(double d) const { return Add(TimeSpan::FromDays(d)); }
  DateTime ToLocalTime() const;
  DateTime ToUniversalTime() const;

  // "yyyy-MM-ddTHH:mm:ss.fffffffZ" for UTC (no zone suffix otherwise).
  std::string ToIsoString() const;
  // The general form "M/d/yyyy h:mm:ss AM" of the invariant culture.
  std::string ToGeneralString() const;

  TimeSpan operator-(const DateTime& o) const { return {ticks - o.ticks}; }
  DateTime operator+(TimeSpan s) const { return Add(s); }
  DateTime operator-(TimeSpan s) const { return {ticks - s.ticks, kind}; }
  bool operator==(const DateTime& o) const { return ticks == o.ticks; }
  auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
};

class Clock {
 public:
  // Monotonic seconds of the wall clock (task delays, the button lock).
  static double WallSeconds();
  // The calendar clock, in UTC ticks.
  static int64_t UtcTicks();
  // The local time zone's base offset from UTC (without daylight saving).
  static TimeSpan LocalUtcOffset();
  static void SetLocalUtcOffset(TimeSpan offset);

  // Manual mode (tests): the clocks stand still until advanced.
  static bool IsManual();
  static void SetManual(bool manual);
  static void AdvanceManual(double seconds);
  static void SetUtcNow(DateTime utc);
};

// The frame clock, read by game code during a frame.
class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledTime();
  static double unscaledTimeAsDouble();
  static float realtimeSinceStartup();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int frameCount();
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
};

}  // namespace engine
