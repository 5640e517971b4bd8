// Helper: the game's static toolbox. It holds no state.
//
// The rounding and sorting operations work on the game-state layer's records without knowing
// them: they take any container of records (or of pointers to records) with the fields the
// operations read, namely
//   hero attributes  {HeroAttributeId, Value}     (HeroAttribute)
//   gear attributes  {GearAttributeId, Value}     (GearAttributeValue)
//   monster attrs    {MonsterAttributeId, Value}  (MonsterAttribute)
//   owned gear       {GearTypeId, GearId, WornUnlockedHeroId, Quality, Level}  (OwnedGear)
// with int32 identifiers and a float Value.
//
// Rounding rule: a value kept with two decimals becomes trunc((value + 0.000001) * 100) / 100 in
// single precision; any other value is cut toward zero. Two decimals are kept for the hero
// attributes ATKSpeed (2) and CRITDMGBonus (7), the gear attribute BonusATKSpeed_Flat (2) and the
// monster attributes Speed (2) and ATKSpeed (5).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/exceptions.h"
#include "engine/time.h"

namespace Palvex::Common {

namespace detail {

// The record behind an element that is a record, a raw pointer or a smart pointer.
template <class E>
decltype(auto) Deref(E& e) {
  if constexpr (std::is_pointer_v<std::remove_cvref_t<E>>) {
    return *e;
  } else if constexpr (requires { e.operator->(); }) {
    return *e;
  } else {
    return (e);
  }
}

inline float TruncTwoDecimals(float value) { return std::trunc((value + 0.000001f) * 100.0f) / 100.0f; }
inline float RoundAttributeValue(float value, bool twoDecimals) {
  return twoDecimals ? TruncTwoDecimals(value) : std::trunc(value);
}

// The letter of a gear type in the sort key; raises NotImplementedException outside 1 to 6.
char GearTypeLetter(int32_t gearTypeId);
std::string GearSortKey(int32_t gearTypeId, int32_t gearId, int32_t wornUnlockedHeroId, int32_t quality, int32_t level);

}  // namespace detail

class Helper {
 public:
  Helper() = delete;

  // Game milliseconds as real time: (1 / time scale) x `milisecond` milliseconds. Needs a positive
  // time scale: a result that no time span holds raises OverflowException.
  static engine::TimeSpan FromMilisecond(int32_t milisecond);

  // An input below 1 is returned unchanged; otherwise its part after the point, cut to 4 decimals.
  static float GetFractionalPart(float input);

  // Truncation to two decimals after adding 0.000001.
  static float Round2Decimals(float val) { return detail::TruncTwoDecimals(val); }

  // Rounds every Value in place by its attribute's rule.
  template <class Range>
  static void RoundHeroAttribute(Range& attributes) {
    for (auto& element : attributes) {
      auto& a = detail::Deref(element);
      a.Value = detail::RoundAttributeValue(a.Value, a.HeroAttributeId == 2 || a.HeroAttributeId == 7);
    }
  }
  template <class Range>
  static void RoundGearAttribute(Range& attributes) {
    for (auto& element : attributes) {
      auto& a = detail::Deref(element);
      a.Value = RoundGearAttribute(a.GearAttributeId, a.Value);
    }
  }
  static float RoundGearAttribute(int32_t gearAttributeId, float value) {
    return detail::RoundAttributeValue(value, gearAttributeId == 2);
  }
  template <class Range>
  static void RoundMonsterAttribute(Range& attributes) {
    for (auto& element : attributes) {
      auto& a = detail::Deref(element);
      a.Value = detail::RoundAttributeValue(a.Value, a.MonsterAttributeId == 2 || a.MonsterAttributeId == 5);
    }
  }

  // Sorts owned gear in place: Boots, Gloves, Ring, Helmet, Armor, Weapon; then gear id ascending;
  // worn before not worn; higher quality first; higher level first. Equal keys keep no defined
  // order. A gear type outside 1 to 6 raises NotImplementedException before anything moves.
  template <class Range>
  static void SortGearByTypeThenGearIdThenWornHeroThenQualityThenLevel(Range& items) {
    using Element = std::remove_reference_t<decltype(*std::begin(items))>;
    std::vector<std::pair<std::string, Element*>> keyed;
    for (auto& element : items) {
      const auto& g = detail::Deref(element);
      keyed.emplace_back(detail::GearSortKey(g.GearTypeId, g.GearId, g.WornUnlockedHeroId, g.Quality, g.Level),
                         std::addressof(element));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::remove_cv_t<Element>> sorted;
    sorted.reserve(keyed.size());
    for (auto& k : keyed) sorted.push_back(std::move(*k.second));
    auto out = std::begin(items);
    for (auto& e : sorted) *out++ = std::move(e);
  }

  // The current local time in ticks (100 ns since the first day of year 1) modulo 1000000000.
  static int32_t GetTick();

  // A new random GUID in its 36-character hyphenated lower-case text form.
  static std::string GetUid();

  // Width of one side bar on screens that are not 16:9 (0 on 16:9 screens).
  static float GetLeftWidthOverlayAspectRatio(float scaleFactor);

  // The salts at the given indices, in the order of the indices; an index outside the list
  // raises IndexOutOfRangeException.
  static std::vector<std::string> GetSalts(const std::vector<std::string>& listSalt,
                                           const std::vector<int32_t>& saltIndicies);

  static int32_t GetIntBetween(int32_t val, int32_t min, int32_t max) {
    return val < min ? min : (val > max ? max : val);
  }
  static float GetFloatBetween(float val, float min, float max) {
    return val < min ? min : (val > max ? max : val);
  }
};

}  // namespace Palvex::Common
