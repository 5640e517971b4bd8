/*
 * Writes instants as ISO 8601 text in UTC and reads such text back strictly. ParseTimeStamp moves
 * left to right through the fixed 19 characters of date and time, the optional fraction and the
 * zone, which must end the text, then combines them as ticks. ReadServerTimeStamp wraps it,
 * turning a refusal into a logged warning and the caller's fallback.
 */
#include "foundation/common/time_stamp.h"

#include <cstdint>

#include "engine/core/log.h"

namespace Palvex::Common {

namespace {

using engine::DateTime;
using engine::TimeSpan;

// Reads `count` digits at `at` as a number; false when one of them is not a digit.
bool Number(std::string_view s, size_t at, size_t count, int& out) {
  // Checked before any character is read, so a short text gives false and leaves `out` unset.
  if (at + count > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Needs m from 1 to 12, since it indexes the table; the caller tests the month first.
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

const int64_t kFirstTick = 0;                                     // 0001-01-01T00:00:00Z
const int64_t kLastTick = DateTime::Make(10000, 1, 1).ticks - 1;  // 9999-12-31T23:59:59.9999999Z

}  // namespace

std::string FormatTimeStamp(DateTime time) { return time.ToUniversalTime().ToIsoString(); }

std::optional<DateTime> ParseTimeStamp(std::string_view s) {
  int year, month, day, hour, minute, second;
  // The length test must come before the direct indexing of s[4] and later. 20 is the 19 fixed
  // characters plus at least one for the zone.
  if (!Number(s, 0, 4, year) || s.size() < 20 || s[4] != '-' || !Number(s, 5, 2, month) || s[7] != '-' ||
      !Number(s, 8, 2, day) || s[10] != 'T' || !Number(s, 11, 2, hour) || s[13] != ':' || !Number(s, 14, 2, minute) ||
      s[16] != ':' || !Number(s, 17, 2, second)) {
    return std::nullopt;
  }
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59) {
    return std::nullopt;
  }
  size_t i = 19;
  int64_t fraction = 0;
  if (s[i] == '.') {
    int digits = 0;
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++digits) {
      // Digits past the seventh are counted but not added, so a long fraction cannot overflow.
      if (digits < 7) fraction = fraction * 10 + (s[i] - '0');
    }
    if (digits == 0) return std::nullopt;
    // Pads to whole ticks: ".5" becomes 5000000, half a second.
    for (; digits < 7; ++digits) fraction *= 10;
  }
  int64_t offset = 0;
  // The length comparisons run before s[i] is read, as i may already equal the size after a
  // fraction.
  if (i + 1 == s.size() && s[i] == 'Z') {
    // UTC.
  } else if (i + 6 == s.size() && (s[i] == '+' || s[i] == '-') && s[i + 3] == ':') {
    int offsetHours, offsetMinutes;
    // "+14:00" is 840 minutes and passes; "+14:01" is refused.
    if (!Number(s, i + 1, 2, offsetHours) || !Number(s, i + 4, 2, offsetMinutes) || offsetMinutes > 59 ||
        offsetHours * 60 + offsetMinutes > 14 * 60) {
      return std::nullopt;
    }
    offset = (offsetHours * TimeSpan::TicksPerHour + offsetMinutes * TimeSpan::TicksPerMinute) * (s[i] == '+' ? 1 : -1);
  } else {
    return std::nullopt;
  }
  // A zone ahead of UTC is subtracted: 07:00+02:00 becomes 05:00 UTC.
  const int64_t ticks = DateTime::Make(year, month, day, hour, minute, second).ticks + fraction - offset;
  // An offset can push a valid date out of range, as with 0001-01-01T00:00:00+01:00.
  if (ticks < kFirstTick || ticks > kLastTick) return std::nullopt;
  return DateTime::FromTicks(ticks, engine::DateTimeKind::Utc);
}

DateTime ReadServerTimeStamp(std::string_view text, std::string_view field, DateTime fallback) {
  if (std::optional<DateTime> time = ParseTimeStamp(text)) return *time;
  constexpr size_t kQuoted = 40;
  std::string shown(text.substr(0, kQuoted));
  if (text.size() > kQuoted) shown += "...";
  engine::Log::Warning("The server's \"" + std::string(field) + "\" \"" + shown +
                       "\" is not an ISO 8601 time stamp with its zone; " + FormatTimeStamp(fallback) +
                       " stands in for it.");
  return fallback;
}

}  // namespace Palvex::Common
