/*
 * Checks a countdown that stores a length and the UTC time it was stamped, and works out what is
 * left from the clock at each reading. The fixture sets the clock by hand, so time moves only when
 * a test advances it and the results are exact. Later tests cover the text forms, the limits of
 * the 32-bit result and how the type behaves inside a JSON record.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/json.h"
#include "engine/test/harness.h"
#include "engine/core/time.h"
#include "foundation/common/time_countdown.h"

namespace {

using Palvex::GameData::Data::TimeCountdown;

class TimeCountdownTest : public ::testing::Test {
 protected:
  // Runs after the harness member is constructed, so the start time is set on the engine that the
  // test uses.
  void SetUp() override { engine::Clock::SetUtcNow(start); }
  static void Elapse(double seconds) { engine::Clock::AdvanceManual(seconds); }

  engine::test::Harness harness;
  const engine::DateTime start = engine::DateTime::Make(2024, 3, 10, 8, 0, 0, 0, engine::DateTimeKind::Utc);
};

TEST_F(TimeCountdownTest, ReadsFromTheStampAsTheUtcClockMoves) {
  TimeCountdown c(90);
  EXPECT_EQ(c.DefaultTimeUntilZero, 90.0);
  EXPECT_EQ(c.UTCTimeSaveCache, start);

  struct Step {
    // Steps add up: the readings are taken 0, 0.5, 89.5, 90.5 and 100 seconds after the stamp.
    double elapse;  // seconds added to the clock before reading
    int32_t seconds;
    bool zero;
  };
  const Step steps[] = {
      {0, 90, false},  {0.5, 89, false},  // cut toward zero
      {89.0, 0, true},                    // 0.5 left: 0, which counts as zero
      {1.0, 0, true},                     // -0.5: still cut toward zero
      {9.5, -10, true},                   // 100 s after the stamp
  };
  for (const Step& s : steps) {
    Elapse(s.elapse);
    EXPECT_EQ(c.SecondsUntilZero(), s.seconds);
    EXPECT_EQ(c.IsZero(), s.zero);
  }
  EXPECT_EQ(c.TimeUntilZero(), engine::TimeSpan::FromSeconds(-10));

  TimeCountdown none(0);
  EXPECT_TRUE(none.IsZero());

  // Made from an earlier stamp (as a record rebuilt from parts would be).
  TimeCountdown old(3600.0, start);
  // The clock is now 100 seconds past the given stamp, so 3500 are left. A stamp taken at
  // construction would give 3600.
  EXPECT_EQ(old.SecondsUntilZero(), 3600 - 100);
}

TEST_F(TimeCountdownTest, TextFormsAndParts) {
  struct Case {
    int32_t seconds;
    const char* text;
    const char* text2;
    // Parts, not totals: 90061 seconds is 86400 + 3600 + 60 + 1, so each of the four is 1. Past
    // zero every nonzero part is negative.
    int32_t days, hours, minutes, secs;
  };
  const Case cases[] = {
      {90, "01:30", "00d 00h 01m", 0, 0, 1, 30},
      {0, "00:00", "00d 00h 00m", 0, 0, 0, 0},
      {3599, "59:59", "00d 00h 59m", 0, 0, 59, 59},
      {3600, "01:00:00", "00d 01h 00m", 0, 1, 0, 0},
      {86399, "23:59:59", "00d 23h 59m", 0, 23, 59, 59},
      {86400, "01:00:00:00", "01d 00h 00m", 1, 0, 0, 0},
      {90061, "01:01:01:01", "01d 01h 01m", 1, 1, 1, 1},
      {1 * 86400 + 5 * 3600 + 9 * 60, "01:05:09:00", "01d 05h 09m", 1, 5, 9, 0},
      {100 * 86400 + 7, "100:00:00:07", "100d 00h 00m", 100, 0, 0, 7},
      // Past zero: minutes and seconds of the time since zero, without a sign.
      {-90, "01:30", "00d 00h -01m", 0, 0, -1, -30},
      {-5000, "23:20", "00d -01h -23m", 0, -1, -23, -20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    // Stamped now and read without moving the clock, so the time left is exactly the row's number.
    // For -5000, which is 1 h 23 min 20 s past zero, the first text drops the hour and reads
    // 23:20.
    TimeCountdown t(c.seconds);
    EXPECT_EQ(t.TimeStrCountdownUntilZero(), c.text);
    EXPECT_EQ(t.TimeStrCountdownUntilZero2(), c.text2);
    EXPECT_EQ(t.TimeDays(), c.days);
    EXPECT_EQ(t.TimeHours(), c.hours);
    EXPECT_EQ(t.TimeMinutes(), c.minutes);
    EXPECT_EQ(t.TimeSeconds(), c.secs);
  }
}

TEST_F(TimeCountdownTest, DefaultStampFarInThePastSaturatesInsteadOfOverflowing) {
  TimeCountdown never;  // stamped at the first day of year 1
  // About 2023 years is some 64 billion seconds, far beyond the 2.1 billion an int32_t can hold.
  // The result is held at the lowest value, as wrapping round could give a positive number and a
  // countdown that seems to be running.
  EXPECT_EQ(never.SecondsUntilZero(), INT32_MIN);
  EXPECT_TRUE(never.IsZero());
}

struct ChestCache {
  int32_t OwnedChestId = 0;
  // A field named after its type must spell the type qualified.
  Palvex::GameData::Data::TimeCountdown TimeCountdown;
  std::vector<Palvex::GameData::Data::TimeCountdown> Expiries;
  int32_t ChestId = 0;
  // The countdown and the list of them are named here like the other fields, so it is their type
  // that keeps them out of the JSON, not their absence from this list.
  PALVEX_JSON_FIELDS(ChestCache, OwnedChestId, TimeCountdown, Expiries, ChestId)
};

TEST_F(TimeCountdownTest, NeverWrittenToNorReadFromJson) {
  ChestCache cache;
  cache.OwnedChestId = 4;
  cache.TimeCountdown = Palvex::GameData::Data::TimeCountdown(120);
  cache.Expiries.emplace_back(30);
  cache.ChestId = 2;
  EXPECT_EQ(engine::json::ToJson(cache), R"({"OwnedChestId":4,"ChestId":2})");

  auto read = engine::json::FromJson<ChestCache>(
      R"({"OwnedChestId":5,"TimeCountdown":{"DefaultTimeUntilZero":9},"Expiries":[1,2],"ChestId":3})");
  EXPECT_EQ(read.OwnedChestId, 5);
  EXPECT_EQ(read.ChestId, 3);
  // The 9 in the text is ignored and the field keeps its default of 0. ChestId comes after both
  // skipped values in the text and is still read, so skipping passes over a whole object or array.
  EXPECT_EQ(read.TimeCountdown.DefaultTimeUntilZero, 0.0);
  EXPECT_TRUE(read.Expiries.empty());
}

}  // namespace
