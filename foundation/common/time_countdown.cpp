/*
 * Works out the time left from a stored amount of seconds and a UTC stamp, reading the clock on
 * each call, so nothing has to tick. SecondsUntilZero reduces it to whole seconds, and the span,
 * the day to second parts and both text forms are built on that number. Separate calls read the
 * clock separately and can fall on either side of a second, so parts that must match should come
 * from one TimeUntilZero.
 */
#include "foundation/common/time_countdown.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Palvex::GameData::Data {

namespace {

// Cuts toward zero; values beyond the int32 range saturate, NaN reads 0.
int32_t TruncateToInt32(double v) {
  // NaN goes first: it fails both comparisons below and would reach the cast, which is undefined
  // for it and for out-of-range values.
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
  if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

// At least two digits, no sign (the parts of a time-span pattern).
std::string Part(int64_t v) {
  char buf[32];
  // The width is a minimum, so 100 days prints "100".
  std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(std::llabs(v)));
  return buf;
}

// At least two digits with a leading "-" for negatives (a "00" number format).
std::string Signed2(int32_t v) {
  return v < 0 ? "-" + Part(v) : Part(v);
}

}  // namespace

TimeCountdown::TimeCountdown(int32_t seconds)
    : DefaultTimeUntilZero(seconds), UTCTimeSaveCache(engine::DateTime::UtcNow()) {}

int32_t TimeCountdown::SecondsUntilZero() const {
  double elapsed = (engine::DateTime::UtcNow() - UTCTimeSaveCache).TotalSeconds();
  // 90 seconds stamped and 30.5 elapsed leave 59.5, which reads 59.
  return TruncateToInt32(DefaultTimeUntilZero - elapsed);
}

// Because of the cut toward zero this turns true with less than one second left: 0.9 reads 0.
bool TimeCountdown::IsZero() const { return SecondsUntilZero() <= 0; }

engine::TimeSpan TimeCountdown::TimeUntilZero() const {
  return engine::TimeSpan::FromTicks(static_cast<int64_t>(SecondsUntilZero()) * engine::TimeSpan::TicksPerSecond);
}

std::string TimeCountdown::TimeStrCountdownUntilZero() const {
  // Read once, so the branch taken and the parts shown belong to the same second.
  int32_t seconds = SecondsUntilZero();
  engine::TimeSpan span = engine::TimeSpan::FromTicks(static_cast<int64_t>(seconds) * engine::TimeSpan::TicksPerSecond);
  // 93784 seconds reads "01:02:03:04".
  if (seconds >= 24 * 3600) {
    return Part(span.Days()) + ":" + Part(span.Hours()) + ":" + Part(span.Minutes()) + ":" + Part(span.Seconds());
  }
  if (seconds >= 3600) {
    return Part(span.Hours()) + ":" + Part(span.Minutes()) + ":" + Part(span.Seconds());
  }
  return Part(span.Minutes()) + ":" + Part(span.Seconds());
}

std::string TimeCountdown::TimeStrCountdownUntilZero2() const {
  engine::TimeSpan span = TimeUntilZero();
  return Signed2(span.Days()) + "d " + Signed2(span.Hours()) + "h " + Signed2(span.Minutes()) + "m";
}

// These four give parts of the span, not totals: 90000 seconds is 1 day and 1 hour, not 25 hours.
int32_t TimeCountdown::TimeDays() const { return TimeUntilZero().Days(); }
int32_t TimeCountdown::TimeHours() const { return TimeUntilZero().Hours(); }
int32_t TimeCountdown::TimeMinutes() const { return TimeUntilZero().Minutes(); }
int32_t TimeCountdown::TimeSeconds() const { return TimeUntilZero().Seconds(); }

}  // namespace Palvex::GameData::Data
