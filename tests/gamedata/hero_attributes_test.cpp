// Hero attributes and power: the base and compound passes, passive-skill changes (set, not added;
// percent of the base or flat), final attributes with gear and skills, and power from the
// configuration's formula. Golden values from a float32 emulation in python, written beside each
// case (f32 = nearest 32-bit float).
#include <memory>
#include <string>
#include <vector>

#include "engine/base/exceptions.h"
#include "gamedata/managers/hero_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/system_config_tables.h"
#include "rules_fixture.h"

namespace {

using namespace Palvex::GameData;
using namespace Palvex::GameData::Data;
using gamedata_test::ProvideTable;
using Skills = std::vector<HeroManager::UnlockedSkillPtr>;
using Gears = std::vector<std::shared_ptr<OwnedGear>>;

std::vector<float> Values(const std::vector<HeroAttribute>& list) {
  std::vector<float> out;
  for (const auto& a : list) out.push_back(a.Value);
  return out;
}

class HeroAttributesTest : public gamedata_test::LoadedRulesTest {
 protected:
  // Hero 1 (unlocked id 501) at level 10, star 2, wearing boots, ring Q1, plate L3 Q1 and sword
  // L5 Q4 (changes HP +90, ATK +45.4000015, CRIT Rate +3), with skills 1 L3, 3 L2, 27 L3, 6 L2.
  void EquipHero1() {
    Heroes().SetUnlockedHeroes({std::make_shared<UnlockedHero>(501, 1, 10, 2)});
    Heroes().SetUnlockedSkills({NewSkill(201, 1, 3), NewSkill(206, 6, 2), NewSkill(227, 27, 3), NewSkill(203, 3, 2)});
    Resources().SetOwnedGears({NewGear(1, 1, 5, 4, 501), NewGear(2, 2, 3, 1, 501), NewGear(3, 3, 1, 1, 501), NewGear(4, 4, 1, 1, 501)});
  }
};

// Base of hero 1 at L10 S2 (order CRIT DMG, HP, ATK Speed, ATK, DEF, CRIT Rate, Burst):
// 81, 305, 0.899999976, 54, 8.33333302, 5, 84.0500031.
const std::vector<float> kBase = {81, 305, 0.899999976f, 54, 8.33333302f, 5, 84.0500031f};

TEST_F(HeroAttributesTest, PassiveSkillsSetTheirChangeAsAPercentOfTheBaseOrFlat) {
  const std::vector<HeroAttribute> base = Heroes().GetOriginalHeroAttributes(1, 10, 2);
  struct Case {
    const char* what;
    Skills skills;
    std::vector<float> change;
  } cases[] = {
      // Skill 3 at L2: ATK 14 % of 54 = f32(14 x 54 / 100) = 7.55999994.
      {"one percent skill", {NewSkill(203, 3, 2)}, {0, 0, 0, 7.55999994f, 0, 0, 0}},
      // Skill 27 at L3 (15 %) comes later and replaces it: 8.10000038.
      {"the later skill replaces", {NewSkill(203, 3, 2), NewSkill(227, 27, 3)}, {0, 0, 0, 8.10000038f, 0, 0, 0}},
      {"in the given order", {NewSkill(227, 27, 3), NewSkill(203, 3, 2)}, {0, 0, 0, 7.55999994f, 0, 0, 0}},
      // Skill 6 applies Bonus DEF, which is no percent here: its value 4 x 2 itself.
      {"flat", {NewSkill(206, 6, 2)}, {0, 0, 0, 0, 8, 0, 0}},
      // Skills outside the table change nothing.
      {"not in the table", {NewSkill(201, 1, 3), NewSkill(202, 2, 1)}, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    const auto change = Heroes().GetHeroAttributesChangesFromPassiveSkill(base, c.skills);
    EXPECT_EQ(Values(change), c.change) << c.what;
    for (std::size_t i = 0; i < base.size(); ++i) EXPECT_EQ(change[i].HeroAttributeId, base[i].HeroAttributeId);
  }
  // Hero 2 lists no DEF: the flat DEF change has nowhere to go.
  const std::vector<HeroAttribute> hero2 = Heroes().GetOriginalHeroAttributes(2, 3, 1);
  EXPECT_THROW(Heroes().GetHeroAttributesChangesFromPassiveSkill(hero2, {NewSkill(206, 6, 2)}),
               engine::IndexOutOfRangeException);
}

TEST_F(HeroAttributesTest, FinalAttributesAddGearAndPassivesThenRunTheCompoundPassAgain) {
  EquipHero1();
  // HP 305 + 90 = 395; ATK f32(f32(54 + 45.4000015) + 8.10000038) = 107.5; DEF 8.33333302 + 8 =
  // 16.3333321; CRIT Rate 8; CRIT DMG f32(107.5 x 1.5 + 84.0500031) = 245.300003; Burst
  // f32(245.300003 + 3.95) = 249.25.
  EXPECT_EQ(Values(Heroes().GetFinalHeroAttributes(501)),
            (std::vector<float>{245.300003f, 395, 0.899999976f, 107.5f, 16.3333321f, 8, 249.25f}));
  // The same from given parts, as for an opponent's hero.
  const auto base = Heroes().GetOriginalHeroAttributes(1, 10, 2);
  EXPECT_EQ(Heroes().GetFinalHeroAttributes(1, base, Resources().GetOwnedGearWornByUnlockedHeroId(501),
                                            Heroes().GetUnlockedSkillByUnlockedHeroId(501)),
            Heroes().GetFinalHeroAttributes(501));

  // Nothing worn, no skills: the base list, but for CRIT DMG, which reads Burst (still 0 in the
  // base pass, 84.0500031 now): f32(54 x 1.5 + 84.0500031) = 165.050003, and Burst after it
  // f32(165.050003 + 3.05) = 168.100006.
  EXPECT_EQ(Values(Heroes().GetFinalHeroAttributes(1, base, {}, {})),
            (std::vector<float>{165.050003f, 305, 0.899999976f, 54, 8.33333302f, 5, 168.100006f}));
  EXPECT_EQ(Values(base), kBase);

  // Change lists shorter than the base.
  const std::vector<HeroAttribute> shorter(base.begin(), base.end() - 1);
  EXPECT_THROW(Heroes().GetCompoundHeroAttributes(1, base, shorter, nullptr), engine::IndexOutOfRangeException);
  EXPECT_THROW(Heroes().GetCompoundHeroAttributes(1, base, base, &shorter), engine::IndexOutOfRangeException);
  EXPECT_THROW(Heroes().GetFinalHeroAttributes(502), engine::KeyNotFoundException);
}

TEST_F(HeroAttributesTest, AnAttributeTheHeroDoesNotListReadsZeroInCompoundFormulas) {
  // Hero 2 at L3: HP 150, ATK 30, CRIT DMG 2 ATK + DEF = 60 (DEF is not listed).
  EXPECT_EQ(Values(Heroes().GetOriginalHeroAttributes(2, 3, 1)), (std::vector<float>{150, 30, 60}));
  EXPECT_THROW(Heroes().GetOriginalHeroAttributes(9, 1, 1), engine::KeyNotFoundException);
}

// Power = HP/10 + 2 ATK + DEF + CRIT_DMG/2 + 10 ATK_Speed + 10 Skill_Level over the base with the
// gear and no passives: HP 395, ATK 99.4000015, DEF 8.33333302, CRIT DMG f32(99.4000015 x 1.5 +
// 84.0500031), ATK Speed 0.899999976: 372.20834 + 10 Skill_Level, cut after the float step.
TEST_F(HeroAttributesTest, PowerUsesGearAndSkillLevelsButNoPassiveChanges) {
  EquipHero1();
  // Skill levels 3 + 2 + 3 + 2 = 10: 472.20834 -> 472.
  EXPECT_EQ(Heroes().CalculatePowerUnlockedHero(501), 472);
  const auto gears = Resources().GetOwnedGearWornByUnlockedHeroId(501);
  struct Case {
    const char* what;
    Skills skills;
    int32_t power;
  } cases[] = {
      {"no skills: Skill_Level 0", {}, 372},
      {"a proactive skill at level 3", {NewSkill(201, 1, 3)}, 402},
      {"a passive skill adds only its level", {NewSkill(201, 1, 3), NewSkill(203, 3, 2)}, 422},
  };
  for (const auto& c : cases) EXPECT_EQ(Heroes().CalculatePowerOfHero(1, 10, 2, gears, c.skills), c.power) << c.what;
  // Bare: 305/10 + 108 + 8.33333302 + 165.050003/2 + 9 = 238.358334 -> 238.
  EXPECT_EQ(Heroes().CalculatePowerOfHero(1, 10, 2, {}, {}), 238);
}

TEST_F(HeroAttributesTest, PowerIsNarrowedToAFloatAndCutTowardZero) {
  struct Case {
    const char* formula;
    int32_t power;
  } cases[] = {{"12,99", 12}, {"-0,5", 0}, {"-12,99", -12}, {"16777217", 16777216}, {"HP+Skill_Level", 1000}};
  for (const auto& c : cases) {
    ProvideTable<DF_SystemConfig>(std::string(R"([{"Name":"HeroPowerFormula","Value":")") + c.formula + R"("}])");
    LoadTables();
    EXPECT_EQ(Heroes().CalculatePowerOfHero(3, 1, 1, {}, {}), c.power) << c.formula;
  }
  ProvideTable<DF_SystemConfig>("[]");
  LoadTables();
  EXPECT_THROW(Heroes().CalculatePowerOfHero(3, 1, 1, {}, {}), engine::KeyNotFoundException);
}

TEST_F(HeroAttributesTest, AttributeNamesThatMeetOnceBlanksAreReplacedCannotBeVariables) {
  ProvideTable<DF_HeroAttribute>(
      R"([{"Id":1,"Name":"HP"},{"Id":2,"Name":"ATK Speed"},{"Id":3,"Name":"ATK_Speed"},{"Id":4,"Name":"DEF"},)"
      R"({"Id":5,"Name":"CRIT Rate"},{"Id":6,"Name":"CRIT DMG","IsCompound":true},{"Id":7,"Name":"Burst","IsCompound":true}])");
  LoadTables();
  EXPECT_THROW(Heroes().GetOriginalHeroAttributes(1, 10, 2), engine::ArgumentException);
  // Hero 3 has no compound attribute, so only the power's variables meet: HP and ATK ("ATK_Speed"
  // is row 3 here, so attribute 3 reads as ATK_Speed) do not, "Skill_Level" is free.
  EXPECT_NO_THROW(Heroes().GetOriginalHeroAttributes(3, 1, 1));
  ProvideTable<DF_HeroAttribute>(R"([{"Id":1,"Name":"Skill Level"},{"Id":2,"Name":"X"},{"Id":3,"Name":"ATK"}])");
  LoadTables();
  EXPECT_THROW(Heroes().CalculatePowerOfHero(3, 1, 1, {}, {}), engine::ArgumentException);
}

}  // namespace
