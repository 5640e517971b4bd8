// The unlocked heroes and skills of HeroManager: the maps, the two orders with their keys, the
// skill queries, setters that fail part-way leaving the state as it was; the table lookups and
// the fixed category colours.
#include <memory>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "rules_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
using gamedata_test::ProvideTable;

// Gathers shorthand for building unlocked heroes and for reducing rows or skills to bare ids, so
// that an expected order can be written as a plain list of numbers.
class HeroStateTest : public gamedata_test::LoadedRulesTest {
 protected:
  // The unlocked-hero id comes first and the table's hero id second. Both are int32_t, so swapping
  // them compiles; the tests use numbers from 11 up for the first and 1 to 5 for the second to
  // keep them apart.
  static HeroManager::UnlockedHeroPtr Hero(int32_t id, int32_t heroId, int32_t level = 1, int32_t star = 1) {
    return std::make_shared<UnlockedHero>(id, heroId, level, star, std::vector<HeroAttribute>{});
  }
  static std::vector<int32_t> RowIds(const std::vector<DF_Hero>& rows) {
    std::vector<int32_t> out;
    for (const auto& r : rows) out.push_back(r.Id);
    return out;
  }
  // Gives the table's skill id, not the unlocked-skill id: NewSkill(206, 6) comes out as 6.
  static std::vector<int32_t> SkillIds(const std::vector<HeroManager::UnlockedSkillPtr>& skills) {
    std::vector<int32_t> out;
    for (const auto& s : skills) out.push_back(s->SkillId());
    return out;
  }
};

TEST_F(HeroStateTest, TheDefaultHeroOrderPutsUnlockedThenAffordableThenTheRest) {
  // Hero 1 is the one unlocked hero, and the holdings are exactly hero 2's price in shards and
  // Gold, so groups A, B and C all occur in a single sort.
  Heroes().SetUnlockedHeroes({Hero(101, 1)});
  Resources().SetOwnedResources({{9, 12, 30}, {2, 0, 1000}});
  // Keys: A9Ember; B7ash (shards and Gold held, Diamonds not compared); B9Cinder (nothing to
  // pay); C7Ash (Gold short); C8Brine (shards short).
  EXPECT_EQ(RowIds(Heroes().GetDF_HeroesByDefaultSort()), (std::vector<int32_t>{1, 2, 4, 5, 3}));

  // Equal quality: by name without case, lower case first on a tie (A7ash before A7Ash).
  Heroes().SetUnlockedHeroes({Hero(102, 5), Hero(103, 2)});
  // With the same holdings the keys are now A7ash, A7Ash, B9Cinder, C8Brine and C9Ember. Hero 1 is
  // locked again and drops from first place to last. The digit is 10 less the quality, so a higher
  // quality sorts earlier.
  EXPECT_EQ(RowIds(Heroes().GetDF_HeroesByDefaultSort()), (std::vector<int32_t>{2, 5, 4, 3, 1}));

  // A locked hero's quality row must exist.
  ProvideTable<DF_HeroQuality>(R"([{"Id":1},{"Id":3}])");
  LoadTables();
  // The replaced table has no quality 2, which locked hero 3 (Brine, key digit 8) needs for its
  // key, so the sort raises instead of leaving the hero out.
  EXPECT_THROW(Heroes().GetDF_HeroesByDefaultSort(), engine::KeyNotFoundException);
}

TEST_F(HeroStateTest, TheUnlockedOrderIsHigherLevelThenStarThenQualityThenName) {
  // With no hero unlocked the order is an empty list and both maxima are 0; none of the three
  // raises.
  EXPECT_TRUE(Heroes().GetUnlockedHeroIdsByDefaultSort().empty());
  EXPECT_EQ(Heroes().GetMaxUnlockedHeroLevel(), 0);
  EXPECT_EQ(Heroes().GetMaxUnlockedHeroStar(), 0);

  // Keys: 990 94 8 Brine; 979 97 9 Ember; 979 96 9 Cinder; 979 97 7 ash; 899 98 7 Ash.
  Heroes().SetUnlockedHeroes({Hero(13, 3, 9, 5), Hero(11, 1, 20, 2), Hero(14, 4, 20, 3), Hero(12, 2, 20, 2),
                              Hero(15, 5, 100, 1)});
  // The keys sort upwards, so the numbers are taken from a ceiling: hero 12 at level 20, star 2,
  // quality 3 gives 999 - 20 = 979, 99 - 2 = 97 and 10 - 3 = 7. Heroes 11 and 12 tie on level and
  // star, and 7 before 9 puts 12 first.
  EXPECT_EQ(Heroes().GetUnlockedHeroIdsByDefaultSort(), (std::vector<int32_t>{15, 14, 12, 11, 13}));
  // The plain id list keeps the order in which the heroes were set, untouched by the sort above.
  EXPECT_EQ(Heroes().GetUnlockedHeroIds(), (std::vector<int32_t>{13, 11, 14, 12, 15}));
  // The two maxima are taken separately: level 100 belongs to hero 15, star 5 to hero 13.
  EXPECT_EQ(Heroes().GetMaxUnlockedHeroLevel(), 100);
  EXPECT_EQ(Heroes().GetMaxUnlockedHeroStar(), 5);
  EXPECT_EQ(Heroes().CountUnlockedHeroes(), 5);
}

TEST_F(HeroStateTest, UnlockedHeroesAreFoundByEitherIdAndEachHasItsOwnGenerator) {
  Heroes().SetUnlockedHeroes({Hero(11, 1), Hero(12, 2)});
  // Hero id 2 leads to unlocked-hero id 12. The lookups by either id raise when nothing matches,
  // while the Try form below returns false.
  EXPECT_EQ(Heroes().GetUnlockedHeroByHeroId(2)->UnlockedHeroId(), 12);
  EXPECT_THROW(Heroes().GetUnlockedHeroByHeroId(3), engine::KeyNotFoundException);
  EXPECT_THROW(Heroes().GetUnlockedHero(13), engine::KeyNotFoundException);
  HeroManager::UnlockedHeroPtr found;
  EXPECT_FALSE(Heroes().TryGetUnlockedHeroByHeroId(3, found));
  EXPECT_EQ(found, nullptr);
  EXPECT_TRUE(Heroes().TryGetUnlockedHeroByHeroId(1, found));
  EXPECT_EQ(found->UnlockedHeroId(), 11);
  EXPECT_TRUE(Heroes().CheckHeroIsUnlocked(2));
  EXPECT_FALSE(Heroes().CheckHaveUnlockedHero(3));

  // The generators are looked up by unlocked-hero id, so 11 and 12 are used here, not hero ids 1
  // and 2.
  auto g11 = Heroes().GetHeroCritRateRandom(11);
  auto g12 = Heroes().GetHeroCritRateRandom(12);
  ASSERT_NE(g11, nullptr);
  EXPECT_NE(g11, g12);
  EXPECT_THROW(Heroes().GetHeroCritRateRandom(13), engine::KeyNotFoundException);

  // Adding one hero keeps those already there, appends its id and gives it a generator as the full
  // setter does.
  Heroes().AddUnlockedHero(Hero(13, 3));
  EXPECT_EQ(Heroes().GetUnlockedHeroIds(), (std::vector<int32_t>{11, 12, 13}));
  EXPECT_NE(Heroes().GetHeroCritRateRandom(13), nullptr);
}

TEST_F(HeroStateTest, HeroSettersWithARepeatedKeyLeaveTheHeroesAsTheyWere) {
  Heroes().SetUnlockedHeroes({Hero(11, 1), Hero(12, 2)});
  // Kept to compare identity later: a failed setter that had rebuilt the generators would hand out
  // a different one for hero 11.
  const auto generator = Heroes().GetHeroCritRateRandom(11);
  struct Case {
    const char* what;
    std::vector<HeroManager::UnlockedHeroPtr> heroes;
  } sets[] = {
      {"unlocked-hero id twice", {Hero(21, 3), Hero(21, 4)}},
      {"hero id twice", {Hero(21, 3), Hero(22, 3)}},
  };
  // In both sets the first hero is valid and the second repeats a key, so the failure comes
  // part-way. Hero 3 stands first in both, and would be found afterwards if the setter had stored
  // as it went.
  for (const auto& c : sets) {
    EXPECT_THROW(Heroes().SetUnlockedHeroes(c.heroes), engine::ArgumentException) << c.what;
    EXPECT_EQ(Heroes().GetUnlockedHeroIds(), (std::vector<int32_t>{11, 12})) << c.what;
    EXPECT_EQ(Heroes().GetHeroCritRateRandom(11), generator) << c.what;
    EXPECT_FALSE(Heroes().CheckHeroIsUnlocked(3)) << c.what;
  }
  // The first call repeats unlocked-hero id 12 with a new hero, the second repeats hero 2 under a
  // new id. Neither the new hero id 5 nor a generator for 13 may remain.
  EXPECT_THROW(Heroes().AddUnlockedHero(Hero(12, 5)), engine::ArgumentException);
  EXPECT_THROW(Heroes().AddUnlockedHero(Hero(13, 2)), engine::ArgumentException);
  EXPECT_FALSE(Heroes().CheckHeroIsUnlocked(5));
  EXPECT_THROW(Heroes().GetHeroCritRateRandom(13), engine::KeyNotFoundException);
  EXPECT_EQ(Heroes().MapHeroIdToUnlockedHeroId().Count(), 2);
}

TEST_F(HeroStateTest, SkillsOfAHeroFollowItsRowsAndOnlyNewSkillsAreAdded) {
  Heroes().SetUnlockedHeroes({Hero(11, 1), Hero(12, 2)});
  // Hero 1's rows in file order are 1, 2, 3, 27, 6, with hero 2's rows between them.
  std::vector<int32_t> rowIds;
  for (const auto& row : HeroManager::GetDF_Skills(1)) rowIds.push_back(row.Id);
  EXPECT_EQ(rowIds, (std::vector<int32_t>{1, 2, 3, 27, 6}));

  // The skills are given as 6, 1, 3 on purpose: the result must follow hero 1's rows, not the
  // order of unlocking. Skill 12 belongs to hero 2 and must stay out of hero 1's list.
  Heroes().SetUnlockedSkills({NewSkill(206, 6), NewSkill(201, 1), NewSkill(203, 3), NewSkill(212, 12)});
  EXPECT_EQ(SkillIds(Heroes().GetUnlockedSkillByUnlockedHeroId(11)), (std::vector<int32_t>{1, 3, 6}));
  EXPECT_EQ(SkillIds(Heroes().GetPassiveUnlockedSkillByUnlockedHeroId(11)), (std::vector<int32_t>{3, 6}));
  EXPECT_EQ(SkillIds(Heroes().GetUnlockedSkillByUnlockedHeroId(12)), (std::vector<int32_t>{12}));
  EXPECT_TRUE(Heroes().CheckSkillIsUnlocked(12));
  EXPECT_FALSE(Heroes().CheckSkillIsUnlocked(2));
  EXPECT_TRUE(Heroes().CheckHaveUnlockedSkill(203));
  EXPECT_EQ(Heroes().GetUnlockedSkillBySkillId(3)->UnlockedSkillId(), 203);
  HeroManager::UnlockedSkillPtr found;
  EXPECT_FALSE(Heroes().TryGetUnlockedSkillBySkillId(2, found));
  EXPECT_THROW(Heroes().GetUnlockedSkillBySkillId(2), engine::KeyNotFoundException);

  // Stored unlocked-skill ids are skipped, new ones added in order.
  Heroes().AddUnlockedSkill(std::vector<HeroManager::UnlockedSkillPtr>{NewSkill(201, 1), NewSkill(202, 2), NewSkill(227, 27)});
  // Skill 27 was added last but comes before 6, as in the rows. The count is 6: four stored
  // before, plus 202 and 227, with 201 skipped.
  EXPECT_EQ(SkillIds(Heroes().GetUnlockedSkillByUnlockedHeroId(11)), (std::vector<int32_t>{1, 2, 3, 27, 6}));
  EXPECT_EQ(Heroes().UnlockedSkills().Count(), 6);

  // A skill id already unlocked under another id: nothing of the list is added.
  Heroes().SetUnlockedSkills({NewSkill(201, 1)});
  // The skill 2 entry is valid and comes first, yet it must not be stored when 299 then repeats
  // skill 1; the counts of 1 in both maps below prove it.
  EXPECT_THROW(Heroes().AddUnlockedSkill(std::vector<HeroManager::UnlockedSkillPtr>{NewSkill(202, 2), NewSkill(299, 1)}),
               engine::ArgumentException);
  EXPECT_THROW(Heroes().AddUnlockedSkill(NewSkill(299, 1)), engine::ArgumentException);
  EXPECT_THROW(Heroes().SetUnlockedSkills({NewSkill(203, 3), NewSkill(203, 27)}), engine::ArgumentException);
  EXPECT_EQ(Heroes().UnlockedSkills().Count(), 1);
  EXPECT_EQ(Heroes().MapSkillIdToUnlockedSkillIds().Count(), 1);
  EXPECT_FALSE(Heroes().CheckSkillIsUnlocked(2));
}

TEST_F(HeroStateTest, SkillsUnlockAtExactlyTheirHeroLevel) {
  struct Case {
    int32_t level;
    std::vector<int32_t> skills;
  } cases[] = {{1, {1}}, {3, {2}}, {5, {}}, {8, {3, 27}}, {12, {6}}, {13, {}}};
  for (const auto& c : cases) {
    // The 99 is a leftover that must be gone after the call, also at levels 5 and 13, where
    // nothing unlocks and the result is an empty list with false.
    std::vector<int32_t> skills = {99};
    EXPECT_EQ(HeroManager::IsSkillUnlockedAtHeroLevel(1, c.level, skills), !c.skills.empty()) << c.level;
    EXPECT_EQ(skills, c.skills) << c.level;
  }
}

TEST_F(HeroStateTest, TableLookupsAndTheFixedCategoryColours) {
  EXPECT_EQ(HeroManager::GetDF_HeroCategory(2).Color, (Color32{30, 142, 221, 255}));
  EXPECT_EQ(HeroManager::GetDF_HeroCategory(7).Color, (Color32{9, 8, 7, 6}));
  EXPECT_EQ(RowIds(HeroManager::GetDF_HerosByCategory(1)), (std::vector<int32_t>{1, 3}));
  // A category without heroes gives an empty list, whereas an unknown hero id raises.
  EXPECT_TRUE(HeroManager::GetDF_HerosByCategory(6).empty());
  EXPECT_EQ(HeroManager::GetDF_Hero(4).Name, "Cinder");
  EXPECT_THROW(HeroManager::GetDF_Hero(6), engine::KeyNotFoundException);

  // Attribute id n is row n - 1, whatever the row's Id.
  ProvideTable<DF_HeroAttribute>(R"([{"Id":5,"Name":"Five"},{"Id":1,"Name":"One"}])");
  LoadTables();
  EXPECT_EQ(Heroes().GetDF_HeroAttribute(1).Name, "Five");
  EXPECT_EQ(Heroes().GetDF_HeroAttribute(2).Name, "One");
  // Ids 0 and 3 would read rows -1 and 2 of a two-row table, so both raise.
  EXPECT_THROW(Heroes().GetDF_HeroAttribute(0), engine::IndexOutOfRangeException);
  EXPECT_THROW(Heroes().GetDF_HeroAttribute(3), engine::IndexOutOfRangeException);
}

}  // namespace
