/*
 * Checks the helpers that round attribute values, sort gear, read the clock, scale waits, make
 * identifiers, measure side bars, pick salts and clamp numbers. Many of the tests walk a table of
 * inputs with their expected results. The rounding and sorting helpers work on the plain records
 * declared here, held by value or through shared pointers, and change the caller's list in place.
 * Tests that depend on time or on the screen create a harness, then set the engine's state before
 * calling the helper.
 */
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/test/harness.h"
#include "engine/core/time.h"
#include "foundation/common/helper.h"

namespace {

using Palvex::Common::Helper;

// The helpers accept these test records directly, so they reach the members by name. The order of
// the members matters too, since the tests fill them by position.
struct HeroAttribute {
  int32_t HeroAttributeId = 0;
  float Value = 0;
};
struct GearAttributeValue {
  int32_t GearAttributeId = 0;
  float Value = 0;
  bool IsUnlock = false;
  int32_t QualityToUnlock = 0;
};
struct MonsterAttribute {
  int32_t MonsterAttributeId = 0;
  float Value = 0;
};
struct OwnedGear {
  int32_t OwnedGearId = 0;
  int32_t GearId = 0;
  int32_t Level = 0;
  int32_t Quality = 0;
  int32_t GearTypeId = 0;
  int32_t WornUnlockedHeroId = 0;
};

struct RoundCase {
  int32_t id;
  float in;
  float out;
};

// The identifier picks between two decimals and a whole number, and the choice differs per kind of
// record: 7 keeps two decimals for heroes but none for gear. Cuts go toward zero, so -1.239 gives
// trunc(-123.8999) / 100 = -1.23, not -1.24.
TEST(HelperRounding, AttributeRulesByIdentifier) {
  // Expected values worked out by hand from trunc((v + 0.000001) * 100) / 100 and trunc(v).
  const RoundCase hero[] = {
      {2, 1.2399999f, 1.24f},  // the 0.000001 lifts it over the edge
      {3, 150.9f, 150.0f},     {7, 0.505f, 0.5f},     {7, 2.999f, 2.99f},
      {2, -1.239f, -1.23f},    {1, -3.7f, -3.0f},     {5, 2.999f, 2.0f},
  };
  const RoundCase gear[] = {{2, 1.2399999f, 1.24f}, {7, 1.2399999f, 1.0f}, {1, 99.99f, 99.0f}};
  const RoundCase monster[] = {{2, 3.456f, 3.45f}, {5, 0.999f, 0.99f}, {1, 99.99f, 99.0f}, {4, 12.5f, 12.0f}};

  std::vector<HeroAttribute> heroes;
  for (const auto& c : hero) heroes.push_back({c.id, c.in});
  Helper::RoundHeroAttribute(heroes);
  for (size_t i = 0; i < heroes.size(); ++i) EXPECT_FLOAT_EQ(heroes[i].Value, hero[i].out) << "hero " << i;

  std::vector<GearAttributeValue> gears;
  for (const auto& c : gear) gears.push_back({c.id, c.in, true, 1});
  Helper::RoundGearAttribute(gears);
  for (size_t i = 0; i < gears.size(); ++i) {
    EXPECT_FLOAT_EQ(gears[i].Value, gear[i].out) << "gear " << i;
    // The single-value overload returns its result and must agree with the list form.
    EXPECT_FLOAT_EQ(Helper::RoundGearAttribute(gear[i].id, gear[i].in), gear[i].out);
  }

  // Arrays of shared records work the same.
  std::vector<std::shared_ptr<MonsterAttribute>> monsters;
  for (const auto& c : monster) monsters.push_back(std::make_shared<MonsterAttribute>(MonsterAttribute{c.id, c.in}));
  Helper::RoundMonsterAttribute(monsters);
  for (size_t i = 0; i < monsters.size(); ++i) EXPECT_FLOAT_EQ(monsters[i]->Value, monster[i].out) << "monster " << i;

  EXPECT_FLOAT_EQ(Helper::Round2Decimals(1.2399999f), 1.24f);
  EXPECT_FLOAT_EQ(Helper::Round2Decimals(-0.019f), -0.01f);
}

// Inputs below 1 come back unchanged, so -2.5 stays -2.5. From 1 up the integer part goes and the
// rest is cut, not rounded, to four decimals: 3.14159 gives 0.1415, not 0.1416.
TEST(HelperRounding, FractionalPart) {
  struct Case {
    float in, out;
  } cases[] = {{0.75f, 0.75f}, {3.14159f, 0.1415f}, {-2.5f, -2.5f}, {1.0f, 0.0f}, {12.5f, 0.5f}, {0.99999f, 0.99999f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(Helper::GetFractionalPart(c.in), c.out) << c.in;
}

std::vector<int32_t> Ids(const std::vector<OwnedGear>& gears) {
  std::vector<int32_t> ids;
  for (const auto& g : gears) ids.push_back(g.OwnedGearId);
  return ids;
}

// Types follow a fixed ranking, not their numbers: 3, 6, 4, 5, 2, 1. Where two keys disagree the
// earlier one wins: type 3 with gear 50 goes before type 1 with gear 10, and quality 5 at level 1
// before quality 2 at level 9.
TEST(HelperGearSort, TypeThenGearIdThenWornThenQualityThenLevel) {
  struct Case {
    const char* name;
    std::vector<OwnedGear> in;
    std::vector<int32_t> order;  // OwnedGearIds after sorting
  };
  // {OwnedGearId, GearId, Level, Quality, GearTypeId, WornUnlockedHeroId}
  const Case cases[] = {
      {"boots before weapon", {{1, 10, 1, 1, 1, 0}, {2, 50, 1, 1, 3, 0}}, {2, 1}},
      {"type order b g r h a w",
       {{1, 1, 1, 1, 1, 0}, {2, 1, 1, 1, 2, 0}, {3, 1, 1, 1, 3, 0}, {4, 1, 1, 1, 4, 0}, {5, 1, 1, 1, 5, 0}, {6, 1, 1, 1, 6, 0}},
       {3, 6, 4, 5, 2, 1}},
      {"gear id ascending", {{1, 120, 1, 1, 4, 0}, {2, 7, 1, 1, 4, 0}, {3, 30, 1, 1, 4, 0}}, {2, 3, 1}},
      {"worn first", {{1, 8, 1, 1, 2, 0}, {2, 8, 1, 1, 2, 15}}, {2, 1}},
      {"higher quality first", {{1, 8, 9, 2, 2, 0}, {2, 8, 1, 5, 2, 0}}, {2, 1}},
      {"higher level first", {{1, 8, 3, 2, 2, 0}, {2, 8, 40, 2, 2, 0}, {3, 8, 12, 2, 2, 0}}, {2, 3, 1}},
      {"worn beats quality", {{1, 8, 1, 5, 2, 0}, {2, 8, 1, 1, 2, 3}}, {2, 1}},
  };
  for (const Case& c : cases) {
    std::vector<OwnedGear> gears = c.in;
    Helper::SortGearByTypeThenGearIdThenWornHeroThenQualityThenLevel(gears);
    EXPECT_EQ(Ids(gears), c.order) << c.name;
  }
}

// Type 7 has no place in the ranking. The vectors compare by pointer, so equality after the throw
// means that no handle moved. With the bad record popped, the same list sorts.
TEST(HelperGearSort, UnknownTypeRaisesBeforeAnythingMoves) {
  std::vector<std::shared_ptr<OwnedGear>> gears = {std::make_shared<OwnedGear>(OwnedGear{1, 10, 1, 1, 1, 0}),
                                                   std::make_shared<OwnedGear>(OwnedGear{2, 10, 1, 1, 3, 0}),
                                                   std::make_shared<OwnedGear>(OwnedGear{3, 10, 1, 1, 7, 0})};
  auto before = gears;
  EXPECT_THROW(Helper::SortGearByTypeThenGearIdThenWornHeroThenQualityThenLevel(gears), engine::NotImplementedException);
  EXPECT_EQ(gears, before);
  gears.pop_back();
  Helper::SortGearByTypeThenGearIdThenWornHeroThenQualityThenLevel(gears);
  EXPECT_EQ(gears[0]->OwnedGearId, 2);  // shared records are moved as handles
}

// One minute is 600,000,000 ticks, so an offset of 1 turns 12,345,678 into 612,345,678. The base
// is a multiple of one billion, so one tick before it reads 999,999,999.
TEST(HelperClock, TickIsLocalTicksModuloOneBillion) {
  engine::test::Harness harness;
  // 2024-01-01 00:00 UTC is 638396640000000000 ticks (computed independently).
  const int64_t base = 638396640000000000;
  struct Case {
    int64_t utcTicks;
    int offsetMinutes;
    int32_t tick;
  } cases[] = {
      {base + 12345678, 0, 12345678},
      {base + 12345678, 1, 612345678},
      {base + 1'000'000'000 + 999'999'999, 0, 999999999},
      {base - 1, 0, 999999999},
  };
  for (const auto& c : cases) {
    engine::Clock::SetUtcNow(engine::DateTime::FromTicks(c.utcTicks, engine::DateTimeKind::Utc));
    engine::Clock::SetLocalUtcOffset(engine::TimeSpan::FromMinutes(c.offsetMinutes));
    EXPECT_EQ(Helper::GetTick(), c.tick);
  }
  engine::Clock::SetLocalUtcOffset(engine::TimeSpan{});
}

// The wait is the milliseconds divided by the time scale: 1500 at scale 2 is 750 real
// milliseconds. Negative waits pass through, while a scale of 0 raises.
TEST(HelperClock, FromMilisecondFollowsTheTimeScale) {
  engine::test::Harness harness;
  struct Case {
    float scale;
    int32_t ms;
    double realMs;
  } cases[] = {{1, 1500, 1500}, {2, 1500, 750}, {0.5f, 1500, 3000}, {1, 0, 0}, {4, -100, -25}};
  for (const auto& c : cases) {
    harness.SetTimeScale(c.scale);
    EXPECT_DOUBLE_EQ(Helper::FromMilisecond(c.ms).TotalMilliseconds(), c.realMs) << c.scale;
  }
  harness.SetTimeScale(0);
  EXPECT_THROW(Helper::FromMilisecond(10), engine::OverflowException);
}

// The pattern fixes the version digit to 4 and the variant digit to 8, 9, a or b. The set drops
// duplicates, so 50 entries mean that no value repeated.
TEST(HelperMisc, UidIsAFreshVersion4Guid) {
  const std::regex form("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) {
    std::string uid = Helper::GetUid();
    EXPECT_TRUE(std::regex_match(uid, form)) << uid;
    seen.insert(uid);
  }
  EXPECT_EQ(seen.size(), 50u);
}

// A 16:9 screen gives 0 and not the formula's (1920 - 1920.024) * 0.5 + 1 = 0.988, so that ratio
// is handled apart. Otherwise the scale divides the result: 240.988 / 2 = 120.494.
TEST(HelperMisc, SideBarWidthOnScreensThatAreNot16By9) {
  engine::test::Harness harness;
  struct Case {
    int w, h;
    float scale;
    float width;
  } cases[] = {
      {1920, 1080, 1, 0},
      {1280, 720, 1, 0},
      {2400, 1080, 1, 240.988f},   // ((2400 - 1920.024) * 0.5 + 1) / 1
      {1440, 1080, 1, -239.012f},  // narrower than 16:9: negative
      {2400, 1080, 2, 120.494f},
  };
  for (const auto& c : cases) {
    engine::Screen::SetSize(c.w, c.h);
    EXPECT_NEAR(Helper::GetLeftWidthOverlayAspectRatio(c.scale), c.width, 1e-3) << c.w << "x" << c.h;
  }
}

// Index 4 is the first one past the four salts and raises just as -1 does. The clamps take the
// value first, then the lower and the upper bound.
TEST(HelperMisc, SaltsInTheOrderOfTheIndicesAndClamps) {
  const std::vector<std::string> salts = {"amber", "birch", "cobalt", "dune"};
  EXPECT_EQ(Helper::GetSalts(salts, {2, 0, 3}), (std::vector<std::string>{"cobalt", "amber", "dune"}));
  EXPECT_TRUE(Helper::GetSalts(salts, {}).empty());
  EXPECT_THROW(Helper::GetSalts(salts, {4}), engine::IndexOutOfRangeException);
  EXPECT_THROW(Helper::GetSalts(salts, {-1}), engine::IndexOutOfRangeException);

  EXPECT_EQ(Helper::GetIntBetween(-5, 0, 10), 0);
  EXPECT_EQ(Helper::GetIntBetween(15, 0, 10), 10);
  EXPECT_EQ(Helper::GetIntBetween(7, 0, 10), 7);
  EXPECT_FLOAT_EQ(Helper::GetFloatBetween(1.5f, 0, 1), 1.0f);
}

}  // namespace
