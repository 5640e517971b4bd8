/*
 * Serves three kinds of time: wall seconds, calendar ticks and a per-frame clock, plus the date
 * arithmetic behind DateTime. Wall and calendar readings come from the system clocks, or in manual
 * mode from one mutex-guarded state that moves when AdvanceManual() adds to it. Dates are broken
 * up by turning ticks into a day number counted from 1970 and that into year, month and day;
 * Make() goes the other way. The frame clock is a separate state without a lock:
 * AdvanceFrameClock() moves it once per call, and the Time getters just read it, so
 * AdvanceManual() does not change it.
 */
#include "engine/core/time.h"

#include "engine/core/engine.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "engine/core/frame_clock.h"

namespace engine {

namespace {

struct ClockState {
  std::mutex mutex;
  bool manual = false;
  double manualWall = 0;
  // The calendar clock in manual mode: a base plus the wall time since it was set, so that
  // frames of 1/60 s add up to whole seconds without drift.
  int64_t manualUtcBase = DateTime::UnixEpochTicks;
  // Value of manualWall when manualUtcBase was set; manual UTC is the base plus the wall seconds
  // gained since then.
  double manualWallAtBase = 0;
  bool offsetKnown = false;
  TimeSpan localOffset{};
};

ClockState& State() {
  static ClockState s;
  return s;
}

// Counts years from March, so that a leap day falls at the end of the year and needs no special
// case; January and February belong to the year before. For 1970-01-01, y becomes 1969, era 4, yoe
// 369, doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 gives 0. The month must be 1 to
// 12.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;  // days since 1970-01-01
}

// The inverse of DaysFromCivil(). Day 0 gives doe 135080, yoe 369, doy 306 and mp 10, which is
// January counted from March, so the year goes up by one to 1970.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yy + (m <= 2));
}

// Days from 0001-01-01 to 1970-01-01, 719162; it shifts between the tick origin and the 1970
// origin of the two functions above.
constexpr int64_t kEpochDays = DateTime::UnixEpochTicks / TimeSpan::TicksPerDay;

}  // namespace

double Clock::WallSeconds() {
  ClockState& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (s.manual) return s.manualWall;
  }
  using namespace std::chrono;
  // Set on the first call outside manual mode, so real wall seconds count from that call and not
  // from program start.
  static const steady_clock::time_point start = steady_clock::now();
  return duration<double>(steady_clock::now() - start).count();
}

int64_t Clock::UtcTicks() {
  ClockState& s = State();
  {
    std::lock_guard lock(s.mutex);
    if (s.manual) {
      // Rounds the whole elapsed time once instead of each step, so sixty steps of 1/60 s give
      // exactly 10,000,000 ticks.
      return s.manualUtcBase + std::llround((s.manualWall - s.manualWallAtBase) * TimeSpan::TicksPerSecond);
    }
  }
  using namespace std::chrono;
  auto since = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
  // A microsecond is ten ticks, so real readings are multiples of ten.
  return DateTime::UnixEpochTicks + since * 10;
}

TimeSpan Clock::LocalUtcOffset() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  if (!s.offsetKnown) {
    // The base offset: taken in January and July, the smaller one is standard time in the north,
    // the larger in the south; the standard offset is the one without daylight saving.
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    long offset = tm.tm_gmtoff;
    // tm_gmtoff includes daylight saving when tm_isdst is positive; one hour is taken off, so 7200
    // in summer becomes 3600.
    if (tm.tm_isdst > 0) offset -= 3600;
    s.localOffset = TimeSpan::FromSeconds(static_cast<double>(offset));
    // The offset is worked out once and then kept, until SetLocalUtcOffset() replaces it.
    s.offsetKnown = true;
  }
  return s.localOffset;
}

void Clock::SetLocalUtcOffset(TimeSpan offset) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.localOffset = offset;
  s.offsetKnown = true;
}

bool Clock::IsManual() {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  return s.manual;
}

void Clock::SetManual(bool manual) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.manual = manual;
  // Turning manual mode on, even when it is already on, restarts wall time at 0 and the calendar
  // at 2026-01-01 09:00 UTC. A local offset that was set before stays.
  if (manual) {
    s.manualWall = 0;
    s.manualWallAtBase = 0;
    s.manualUtcBase = DateTime::Make(2026, 1, 1, 9, 0, 0).ticks;
  }
}

void Clock::AdvanceManual(double seconds) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.manualWall += seconds;
}

// Rebases the manual calendar without moving wall time: set at wall second 5 and advanced by 2, it
// reads utc plus 2 s. The kind of the argument is ignored, its ticks are taken as UTC.
void Clock::SetUtcNow(DateTime utc) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  s.manualUtcBase = utc.ticks;
  s.manualWallAtBase = s.manualWall;
}

DateTime DateTime::UtcNow() { return {Clock::UtcTicks(), DateTimeKind::Utc}; }

// The two calls take the state mutex one after the other; it is not recursive, so neither may be
// made with the lock held.
DateTime DateTime::Now() { return {Clock::UtcTicks() + Clock::LocalUtcOffset().ticks, DateTimeKind::Local}; }

DateTime DateTime::FromUnixSeconds(double seconds) {
  return {UnixEpochTicks + static_cast<int64_t>(seconds * TimeSpan::TicksPerSecond), DateTimeKind::Utc};
}

// Checks no ranges. The parts are simply added, so hour 24 becomes midnight of the next day and a
// day past the month's end runs into the next month.
DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second, int ms, DateTimeKind k) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kEpochDays;
  int64_t t = days * TimeSpan::TicksPerDay + hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
              second * TimeSpan::TicksPerSecond + ms * TimeSpan::TicksPerMillisecond;
  return {t, k};
}

double DateTime::ToUnixSeconds() const {
  return static_cast<double>(ticks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
}

int DateTime::Year() const {
  int y, m, d;
  CivilFromDays(ticks / TimeSpan::TicksPerDay - kEpochDays, y, m, d);
  return y;
}

int DateTime::Month() const {
  int y, m, d;
  CivilFromDays(ticks / TimeSpan::TicksPerDay - kEpochDays, y, m, d);
  return m;
}

int DateTime::Day() const {
  int y, m, d;
  CivilFromDays(ticks / TimeSpan::TicksPerDay - kEpochDays, y, m, d);
  return d;
}

int DateTime::DayOfYear() const {
  int64_t days = ticks / TimeSpan::TicksPerDay - kEpochDays;
  // Distance from 1 January of the same year, plus one so that 1 January is day 1.
  return static_cast<int>(days - DaysFromCivil(Year(), 1, 1)) + 1;
}

// Unspecified is treated as UTC here, while ToUniversalTime() treats it as local; a value already
// of the wanted kind comes back unchanged.
DateTime DateTime::ToLocalTime() const {
  if (kind == DateTimeKind::Local) return *this;
  return {ticks + Clock::LocalUtcOffset().ticks, DateTimeKind::Local};
}

DateTime DateTime::ToUniversalTime() const {
  if (kind == DateTimeKind::Utc) return *this;
  return {ticks - Clock::LocalUtcOffset().ticks, DateTimeKind::Utc};
}

std::string DateTime::ToIsoString() const {
  char buf[64];
  // The fraction is the ticks within the second, padded to seven digits: half a second prints as
  // .5000000.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%s", Year(), Month(), Day(), Hour(), Minute(),
                Second(), static_cast<long long>(ticks % TimeSpan::TicksPerSecond),
                kind == DateTimeKind::Utc ? "Z" : "");
  return buf;
}

std::string DateTime::ToGeneralString() const {
  char buf[64];
  int h = Hour() % 12;
  // Hours 0 and 12 both show as 12, told apart by AM and PM.
  if (h == 0) h = 12;
  std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", Month(), Day(), Year(), h, Minute(), Second(),
                Hour() < 12 ? "AM" : "PM");
  return buf;
}

// Tries the ISO form with T or a space, then the month/day/year form. The out value is written
// only on success.
bool DateTime::TryParse(const std::string& text, DateTime& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  int consumed = 0;
  // The %n stores how many characters were read but does not count as a field, so a full match
  // returns 6. It tells where the fraction or zone begins.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) == 6 ||
      std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &y, &mo, &d, &h, &mi, &s, &consumed) == 6) {
    // Second 60 is let through for leap seconds; Make() carries it into the next minute.
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return false;
    const char* p = text.c_str() + consumed;
    int64_t frac = 0;
    if (*p == '.') {
      ++p;
      int digits = 0;
      while (*p >= '0' && *p <= '9') {
        // Digits after the seventh are skipped, since a tick is the smallest unit. Shorter
        // fractions are filled up below: .5 becomes 5 and then 5,000,000 ticks.
        if (digits < 7) {
          frac = frac * 10 + (*p - '0');
          ++digits;
        }
        ++p;
      }
      while (digits++ < 7) frac *= 10;
    }
    DateTime r = Make(y, mo, d, h, mi, s);
    r.ticks += frac;
    if (*p == 'Z') {
      r.kind = DateTimeKind::Utc;
      ++p;
    } else if (*p == '+' || *p == '-') {
      int oh = 0, om = 0;
      if (std::sscanf(p + 1, "%2d:%2d", &oh, &om) < 1) return false;
      int64_t off = oh * TimeSpan::TicksPerHour + om * TimeSpan::TicksPerMinute;
      // The text holds local time, so a positive offset is subtracted to reach UTC: 12:00+02:00
      // becomes 10:00. With no zone the kind stays Unspecified.
      r.ticks -= (*p == '+' ? off : -off);
      r.kind = DateTimeKind::Utc;
      p += 6;
    }
    out = r;
    return true;
  }
  char ampm[3] = {0};
  int n = std::sscanf(text.c_str(), "%d/%d/%d %d:%d:%d %2s", &mo, &d, &y, &h, &mi, &s, ampm);
  if (n >= 6) {
    if (n == 7) {
      // 1 PM becomes 13 and 12 PM stays 12, while 12 AM becomes 0. Without a marker the hour is
      // read as 24-hour time.
      if ((ampm[0] == 'P' || ampm[0] == 'p') && h < 12) h += 12;
      if ((ampm[0] == 'A' || ampm[0] == 'a') && h == 12) h = 0;
    }
    if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return false;
    out = Make(y, mo, d, h, mi, s);
    return true;
  }
  return false;
}

namespace detail {

FrameClockState& FrameClock() {
  static FrameClockState s;
  return s;
}

// Unscaled time takes the full real step. The scaled step is capped first and multiplied by the
// time scale afterwards, so with a cap of 0.1 and a scale of 2, a real step of 0.5 s gives a
// deltaTime of 0.2.
void AdvanceFrameClock(double realSeconds) {
  FrameClockState& c = FrameClock();
  float dt = static_cast<float>(realSeconds);
  c.unscaledDeltaTime = dt;
  c.unscaledTime += realSeconds;
  float scaledReal = dt > c.maximumDeltaTime ? c.maximumDeltaTime : dt;
  c.deltaTime = scaledReal * c.timeScale;
  c.time += static_cast<double>(c.deltaTime);
  ++c.frameCount;
}

// Replaces the whole state, so the time scale and the maximum step also return to their defaults.
void ResetFrameClock() { FrameClock() = FrameClockState{}; }

namespace {
const ResetHook kResetFrameClock(&ResetFrameClock);
}

}  // namespace detail

float Time::deltaTime() { return detail::FrameClock().deltaTime; }
float Time::unscaledDeltaTime() { return detail::FrameClock().unscaledDeltaTime; }
// The sum is kept as a double and narrowed only here; above 131072 s a float can step only by 1/64
// s, so long runs need timeAsDouble().
float Time::time() { return static_cast<float>(detail::FrameClock().time); }
double Time::timeAsDouble() { return detail::FrameClock().time; }
float Time::unscaledTime() { return static_cast<float>(detail::FrameClock().unscaledTime); }
double Time::unscaledTimeAsDouble() { return detail::FrameClock().unscaledTime; }
// Same value as unscaledTime(): it stands still within a frame and does not read the wall clock.
float Time::realtimeSinceStartup() { return static_cast<float>(detail::FrameClock().unscaledTime); }
float Time::timeScale() { return detail::FrameClock().timeScale; }
// A negative scale becomes 0, so scaled time can pause but not run backwards.
void Time::SetTimeScale(float scale) { detail::FrameClock().timeScale = scale < 0 ? 0 : scale; }
int Time::frameCount() { return detail::FrameClock().frameCount; }
float Time::maximumDeltaTime() { return detail::FrameClock().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) { detail::FrameClock().maximumDeltaTime = seconds; }

}  // namespace engine
