// The one text form of a point in time: ISO 8601 in UTC, written and read by one pair.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/test/harness.h"
#include "foundation/common/time_stamp.h"

namespace {

using engine::DateTime;
using Palvex::Common::FormatTimeStamp;
using Palvex::Common::ParseTimeStamp;
using Palvex::Common::ReadServerTimeStamp;

constexpr int64_t kTicksPerSecond = 10'000'000;
// 0001-01-01T00:00:00Z, where the ticks count from, is -62135596800 s from the Unix epoch
// (`date -u -d 0001-01-01T00:00:00Z +%s`).
constexpr int64_t kEpochSeconds = 62'135'596'800;

// The instant `unixSeconds` (from `date -u -d TEXT +%s`) plus `ticks` of 100 ns, as DateTime ticks.
constexpr int64_t Ticks(int64_t unixSeconds, int64_t ticks = 0) {
  return (unixSeconds + kEpochSeconds) * kTicksPerSecond + ticks;
}

// date -u -d 2024-03-05T14:07:09Z +%s
constexpr int64_t kMarch5 = 1'709'647'629;

TEST(TimeStamp, ReadsISO8601WithItsZoneAsTheInstantInUTC) {
  struct Case {
    const char* text;
    std::optional<int64_t> ticks;
  } cases[] = {
      {"2024-03-05T14:07:09Z", Ticks(kMarch5)},
      {"2024-03-05T14:07:09.0000000Z", Ticks(kMarch5)},
      {"2024-03-05T14:07:09.25Z", Ticks(kMarch5, 2'500'000)},
      {"2024-03-05T14:07:09.1234567Z", Ticks(kMarch5, 1'234'567)},
      {"2024-03-05T14:07:09.123456789Z", Ticks(kMarch5, 1'234'567)},  // cut after the 100 ns
      {"2024-03-05T16:07:09+02:00", Ticks(kMarch5)},
      {"2024-03-05T09:37:09-04:30", Ticks(kMarch5)},
      {"2024-03-06T00:07:09+10:00", Ticks(kMarch5)},  // the day before in UTC
      {"2024-03-05T14:07:09.5+00:00", Ticks(kMarch5, 5'000'000)},
      {"2024-03-05T14:07:09-00:00", Ticks(kMarch5)},
      {"2024-02-29T23:59:59Z", Ticks(1'709'251'199)},  // a leap day
      {"2000-02-29T00:00:00Z", Ticks(951'782'400)},    // divisible by 400: a leap year
      {"0001-01-01T00:00:00Z", 0},
      {"9999-12-31T23:59:59.9999999Z", Ticks(253'402'300'799, 9'999'999)},
      {"2024-03-05T23:00:00+14:00", Ticks(1'709'629'200)},  // the widest offset
      // Not a time stamp of this form.
      {"", std::nullopt},
      {"garbage", std::nullopt},
      {"t1", std::nullopt},
      {"2024-03-05", std::nullopt},
      {"2024-03-05T14:07:09", std::nullopt},  // no zone: which instant is unknown
      {"2024-03-05 14:07:09Z", std::nullopt},
      {"2024-03-05T14:07Z", std::nullopt},
      {"2024-03-05T14:07:09.Z", std::nullopt},
      {"2024-03-05T14:07:09Z trailing", std::nullopt},
      {" 2024-03-05T14:07:09Z", std::nullopt},
      {"2024-03-05T14:07:09+0200", std::nullopt},
      {"2024-03-05T14:07:09+02", std::nullopt},
      {"3/5/2024 2:07:09 PM", std::nullopt},
      {"05.03.2024 14:07:09", std::nullopt},
      {"+2024-03-05T14:07:09Z", std::nullopt},
      // Out of range.
      {"2024-13-05T14:07:09Z", std::nullopt},
      {"2024-00-05T14:07:09Z", std::nullopt},
      {"2023-02-29T10:00:00Z", std::nullopt},  // not a leap year
      {"1900-02-29T10:00:00Z", std::nullopt},  // divisible by 100, not by 400
      {"2024-04-31T10:00:00Z", std::nullopt},
      {"2024-03-00T10:00:00Z", std::nullopt},
      {"2024-03-05T24:00:00Z", std::nullopt},
      {"2024-03-05T14:60:00Z", std::nullopt},
      {"2024-03-05T14:07:60Z", std::nullopt},  // a leap second
      {"0000-12-31T10:00:00Z", std::nullopt},
      {"2024-03-05T14:07:09+14:01", std::nullopt},
      {"2024-03-05T14:07:09+02:60", std::nullopt},
      {"0001-01-01T00:30:00+01:00", std::nullopt},  // before the year 1 in UTC
      {"9999-12-31T23:30:00-01:00", std::nullopt},  // after the year 9999 in UTC
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::optional<DateTime> time = ParseTimeStamp(c.text);
    ASSERT_EQ(time.has_value(), c.ticks.has_value());
    if (!time) continue;
    EXPECT_EQ(time->ticks, *c.ticks);
    EXPECT_EQ(time->kind, engine::DateTimeKind::Utc);
  }
}

TEST(TimeStamp, WritesTheInstantInUTCWithSevenDigitsOfFraction) {
  engine::test::Harness harness;
  engine::Clock::SetLocalUtcOffset(engine::TimeSpan::FromHours(9));
  const DateTime utc = DateTime::FromTicks(Ticks(kMarch5, 2'500'000), engine::DateTimeKind::Utc);
  EXPECT_EQ(FormatTimeStamp(utc), "2024-03-05T14:07:09.2500000Z");
  EXPECT_EQ(FormatTimeStamp(utc.ToLocalTime()), "2024-03-05T14:07:09.2500000Z");  // the same instant
  EXPECT_EQ(FormatTimeStamp(DateTime::FromTicks(0, engine::DateTimeKind::Utc)), "0001-01-01T00:00:00.0000000Z");
  for (int64_t ticks : {int64_t{0}, Ticks(kMarch5, 1), Ticks(253'402'300'799, 9'999'999)}) {
    const DateTime t = DateTime::FromTicks(ticks, engine::DateTimeKind::Utc);
    EXPECT_EQ(ParseTimeStamp(FormatTimeStamp(t))->ticks, ticks) << FormatTimeStamp(t);
  }
}

// A server text that does not parse gives the caller's default and a warning that names the field
// and shows the text, cut at 40 characters.
TEST(TimeStamp, AServerTextThatDoesNotParseGivesTheDefaultAndAWarning) {
  engine::test::Harness harness;
  const DateTime fallback = DateTime::FromTicks(Ticks(kMarch5), engine::DateTimeKind::Utc);
  EXPECT_EQ(ReadServerTimeStamp("2024-03-05T16:07:09+02:00", "combat_time", DateTime{}).ticks, Ticks(kMarch5));
  EXPECT_EQ(harness.CountLogs(engine::LogType::Warning), 0);

  EXPECT_EQ(ReadServerTimeStamp("2024-03-05 10:00", "combat_time", fallback).ticks, fallback.ticks);
  EXPECT_TRUE(harness.HasLog(engine::LogType::Warning,
                             "The server's \"combat_time\" \"2024-03-05 10:00\" is not an ISO 8601 time stamp with its "
                             "zone; 2024-03-05T14:07:09.0000000Z stands in for it."));
  const std::string longText(60, 'x');
  EXPECT_EQ(ReadServerTimeStamp(longText, "valid_until", fallback).ticks, fallback.ticks);
  EXPECT_TRUE(harness.HasLog(engine::LogType::Warning, "\"" + std::string(40, 'x') + "...\""));
  EXPECT_EQ(harness.CountLogs(engine::LogType::Error), 0);
}

}  // namespace
