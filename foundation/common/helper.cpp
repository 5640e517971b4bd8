/*
 * Gathers static helpers for gear ordering, formulas, chance rolls, salts, durations and screen
 * layout. Several work in pairs: EvaluationString runs formulas that CompiledFormula compiles and
 * caches per thread, GetTick seeds GetRandom, and GetSalts turns indices such as those from
 * GetSaltIndicies into texts, which makes sense only with the same list. GearSortKey packs several
 * values into one string, so that plain text comparison gives the order.
 */
#include "foundation/common/helper.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>
#include <unordered_map>

#include "engine/core/application.h"

namespace Palvex::Common {

namespace detail {

// The letter leads the sort key, so it fixes the order of types in an ascending sort: boots,
// gloves, ring, helmet, armor, weapon. Changing a letter reorders the gear.
char GearTypeLetter(int32_t gearTypeId) {
  switch (gearTypeId) {
    case 1:  // Weapon
      return 'f';
    case 2:  // Armor
      return 'e';
    case 3:  // Boots
      return 'a';
    case 4:  // Ring
      return 'c';
    case 5:  // Helmet
      return 'd';
    case 6:  // Gloves
      return 'b';
    default:
      throw engine::NotImplementedException();
  }
}

// Type 1, gear 12, hero 3, quality 5 and level 20 give "f0012a94979". Fixed widths make text order
// agree with number order while the id stays within 0 to 9999, quality within 0 to 99 and level
// within 0 to 999.
std::string GearSortKey(int32_t gearTypeId, int32_t gearId, int32_t wornUnlockedHeroId, int32_t quality, int32_t level) {
  // The decimal text left-padded with "0" characters to a minimum width (a negative number's
  // text is padded as it is, sign included).
  auto pad = [](int64_t v, size_t width) {
    std::string s = std::to_string(v);
    return s.size() < width ? std::string(width - s.size(), '0') + s : s;
  };
  std::string key(1, GearTypeLetter(gearTypeId));
  key += pad(gearId, 4);
  key += wornUnlockedHeroId > 0 ? "a" : "b";
  // Subtracting from the maximum puts higher quality, then higher level, first in an ascending
  // sort. The 64-bit step keeps extreme negative inputs from overflowing.
  key += pad(99 - static_cast<int64_t>(quality), 2);
  key += pad(999 - static_cast<int64_t>(level), 3);
  return key;
}

namespace {

// Together with std::equal_to<>, is_transparent lets the cache be searched by string_view, so a
// hit builds no temporary string.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// The compiled formulas of this thread. The tables hold a few hundred distinct formula texts; the
// bound only keeps a stream of made-up texts from growing the cache without end.
constexpr size_t kMaxCachedFormulas = 1024;

}  // namespace

// The reference points into this thread's cache and a later call may evict its entry, so use it at
// once and don't store it or pass it to another thread.
engine::Expression& CompiledFormula(std::string_view formula) {
  thread_local std::unordered_map<std::string, engine::Expression, TextHash, std::equal_to<>> cache;
  auto it = cache.find(formula);
  if (it != cache.end()) return it->second;
  // Compiled before anything is evicted, so a formula that throws here leaves the cache unchanged.
  // The entry dropped below is an arbitrary one, not the oldest.
  engine::Expression compiled(formula, engine::ExpressionSyntax::DecimalComma);
  if (cache.size() >= kMaxCachedFormulas) cache.erase(cache.begin());
  return cache.emplace(std::string(formula), std::move(compiled)).first->second;
}

}  // namespace detail

double Helper::EvaluationString(std::string_view formula) {
  return detail::CompiledFormula(formula).Evaluate(std::initializer_list<std::pair<std::string_view, double>>{});
}

// The roll is at least 1 and at most 100, so a percent of 0 or less never succeeds and 100 or more
// always does.
bool Helper::IsLuck(float percent) { return percent >= static_cast<float>(engine::Random::Range(1, 100)); }

engine::RandomGenerator Helper::GetRandom() { return engine::RandomGenerator(GetTick()); }

std::vector<int32_t> Helper::GetSaltIndicies(const std::vector<std::string>& listSalt) {
  if (listSalt.size() < 3) throw engine::ArgumentException("At least 3 salts are needed.", "listSalt");
  const auto n = static_cast<int32_t>(listSalt.size());
  const int32_t count = engine::Random::Range(2, n);
  // Holds indices 0 to n - 2, so the last salt is never offered: 4 salts give candidates 0, 1 and
  // 2. At least 2 are picked, hence the minimum of 3 salts.
  std::vector<int32_t> candidates(static_cast<size_t>(n - 1));
  std::iota(candidates.begin(), candidates.end(), 0);
  std::vector<int32_t> picked;
  picked.reserve(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const int32_t p = engine::Random::Range(0, static_cast<int32_t>(candidates.size()) - 1);
    picked.push_back(candidates[static_cast<size_t>(p)]);
    // Removing the chosen index keeps it from being picked twice.
    candidates.erase(candidates.begin() + p);
  }
  return picked;
}

engine::TimeSpan Helper::FromMilisecond(int32_t milisecond) {
  // Divides by the time scale: 1000 ms becomes 500 ms at scale 2 and 2000 ms at scale 0.5. Scale 0
  // gives infinity, or NaN for 0 ms, and both end in the exception below.
  float ms = (1.0f / engine::Time::timeScale()) * static_cast<float>(milisecond);
  double ticks = static_cast<double>(ms) * engine::TimeSpan::TicksPerMillisecond;
  // The limit lies just under the 64-bit maximum of about 9.22e18, keeping the cast below defined.
  if (!std::isfinite(ticks) || ticks >= 9.2e18 || ticks <= -9.2e18) {
    throw engine::OverflowException("TimeSpan overflowed because the duration is too long.");
  }
  return engine::TimeSpan::FromTicks(static_cast<int64_t>(ticks));
}

float Helper::GetFractionalPart(float input) {
  // Anything below 1 returns unchanged, negatives included, so -2.5 stays -2.5. Larger values are
  // cut, not rounded, to four decimals: 3.14159 gives 0.1415.
  if (input < 1.0f) return input;
  double d = input;
  return static_cast<float>(std::trunc((d - std::trunc(d)) * 10000.0) / 10000.0);
}

// The remainder stays below one billion, so it fits an int32_t.
int32_t Helper::GetTick() { return static_cast<int32_t>(engine::DateTime::Now().ticks % 1000000000); }

std::string Helper::GetUid() { return engine::crypto::NewGuid(); }

float Helper::GetLeftWidthOverlayAspectRatio(float scaleFactor) {
  const int w = engine::Screen::width();
  const int h = engine::Screen::height();
  const float ratio = static_cast<float>(w) / static_cast<float>(h);
  // Four decimals, halves to even (the default rounding mode).
  const double rounded = std::nearbyint(static_cast<double>(ratio) * 10000.0) / 10000.0;
  // Rounding makes this exact comparison work: 1920 by 1080 rounds to 1.7778 and gives 0. At scale
  // factor 1, 2400 by 1080 gives about 241, while a narrower 1440 by 1080 gives about -239.
  if (rounded == 1.7778) return 0.0f;
  return ((static_cast<float>(w) - 1.7778f * static_cast<float>(h)) * 0.5f + 1.0f) / scaleFactor;
}

std::vector<std::string> Helper::GetSalts(const std::vector<std::string>& listSalt,
                                          const std::vector<int32_t>& saltIndicies) {
  std::vector<std::string> out;
  out.reserve(saltIndicies.size());
  // Order and repeats are kept: indices 2, 0 of "x", "y", "z" give "z", "x".
  for (int32_t index : saltIndicies) {
    if (index < 0 || static_cast<size_t>(index) >= listSalt.size()) throw engine::IndexOutOfRangeException();
    out.push_back(listSalt[static_cast<size_t>(index)]);
  }
  return out;
}

}  // namespace Palvex::Common
