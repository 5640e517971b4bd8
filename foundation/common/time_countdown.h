// TimeCountdown: a count of seconds to zero, stamped with the UTC time at which it was made, so
// the time left can be read at any later moment without a ticking timer (and survives the app
// being in the background). It is held in memory only: the JSON writer and reader skip every field
// of this type (and lists or optionals of it), so a countdown never reaches a cache file.
//
// A record field named after the type spells the type qualified, or the compiler rejects the
// field for changing the meaning of the name:
//   Palvex::GameData::Data::TimeCountdown TimeCountdown;
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/json.h"
#include "engine/core/time.h"

namespace Palvex::GameData::Data {

struct TimeCountdown {
  // The seconds left at the moment of stamping.
  double DefaultTimeUntilZero = 0;
  // When it was stamped (UTC).
  engine::DateTime UTCTimeSaveCache{};

  TimeCountdown() = default;
  TimeCountdown(double defaultTimeUntilZero, engine::DateTime utcTimeSaveCache)
      : DefaultTimeUntilZero(defaultTimeUntilZero), UTCTimeSaveCache(utcTimeSaveCache) {}
  // The explicit conversion from a number of seconds: stamped with the current UTC time.
  explicit TimeCountdown(int32_t seconds);

  // Every read takes the current time anew.
  bool IsZero() const;
  // Stamped seconds minus the seconds elapsed since the stamp, cut toward zero; keeps falling
  // below 0 once zero has passed.
  int32_t SecondsUntilZero() const;
  engine::TimeSpan TimeUntilZero() const;
  // "dd:hh:mm:ss" from 24 hours up, "hh:mm:ss" from 1 hour up, else "mm:ss"; parts without sign.
  std::string TimeStrCountdownUntilZero() const;
  // "01d 05h 09m".
  std::string TimeStrCountdownUntilZero2() const;
  int32_t TimeDays() const;
  int32_t TimeHours() const;
  int32_t TimeMinutes() const;
  int32_t TimeSeconds() const;
};

}  // namespace Palvex::GameData::Data

namespace engine::json {
template <>
struct NotSerialized<Palvex::GameData::Data::TimeCountdown> : std::true_type {};
template <class A>
struct NotSerialized<std::vector<Palvex::GameData::Data::TimeCountdown, A>> : std::true_type {};
template <>
struct NotSerialized<std::optional<Palvex::GameData::Data::TimeCountdown>> : std::true_type {};
}  // namespace engine::json
