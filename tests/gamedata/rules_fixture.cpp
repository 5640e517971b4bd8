/*
 * Supplies the small JSON tables that the rules tests run on and loads them into the managers. The
 * rows refer to one another by id across tables, so a changed id or number can alter results in
 * tests far from here. RulesTest::SetUp provides the tables without loading them, which leaves a
 * test room to provide others before it calls LoadTables; LoadedRulesTest loads them at once.
 * Formulas are text with a comma as the decimal sign, so "1,5" is one and a half.
 */
#include "tests/gamedata/rules_fixture.h"

#include "gamedata/managers/hero_manager.h"
#include "gamedata/managers/player_manager.h"
#include "gamedata/managers/resource_manager.h"
#include "gamedata/managers/system_config_manager.h"
#include "gamedata/tables/hero_tables.h"
#include "gamedata/tables/player_tables.h"
#include "gamedata/tables/resource_tables.h"
#include "gamedata/tables/system_config_tables.h"

namespace gamedata_test {

void ProvideHeroTables() {
  using namespace Palvex::GameData::Data;
  // Heroes 2 and 5 have the same quality and category, and their names differ in letter case
  // alone, so an ordering by these fields is left with case or id to separate them.
  ProvideTable<DF_Hero>(
      R"([{"Id":1,"Name":"Ember","Quality":1,"Category":1},{"Id":2,"Name":"ash","Quality":3,"Category":2},)"
      R"({"Id":3,"Name":"Brine","Quality":2,"Category":1},{"Id":4,"Name":"Cinder","Quality":1,"Category":3},)"
      R"({"Id":5,"Name":"Ash","Quality":3,"Category":2}])");
  // The limits go by quality: hero 1, of quality 1, stops at 5 stars and level 40, hero 2 at 7
  // stars and level 60.
  ProvideTable<DF_HeroQuality>(
      R"([{"Id":1,"MaxStar":5,"MaxLevel":40},{"Id":2,"MaxStar":6,"MaxLevel":50},{"Id":3,"MaxStar":7,"MaxLevel":60}])");
  // Categories 1 and 3, which heroes use, have no row here, and category 7 has no hero. The four
  // colour channels differ, so a swapped channel would show.
  ProvideTable<DF_HeroCategory>(
      R"([{"Id":2,"Name":"Fro","Color":{"r":1,"g":2,"b":3,"a":4}},{"Id":7,"Name":"Extra","Color":{"r":9,"g":8,"b":7,"a":6}}])");
  // Covers several shapes of cost: one resource, three at once for hero 2, an empty list for hero
  // 4, and gold without shards for hero 5. Hero 2's shards are sub-kind 12, matching the shard
  // table and not the hero id.
  ProvideTable<DF_HeroUnlockResource>(
      R"([{"HeroId":1,"Resources":[{"ResourceId":9,"ResourceSubtypeId":1,"Amount":10}]},)"
      R"({"HeroId":2,"Resources":[{"ResourceId":9,"ResourceSubtypeId":12,"Amount":30},)"
      R"({"ResourceId":2,"ResourceSubtypeId":0,"Amount":1000},{"ResourceId":1,"ResourceSubtypeId":0,"Amount":5}]},)"
      R"({"HeroId":3,"Resources":[{"ResourceId":9,"ResourceSubtypeId":3,"Amount":50}]},)"
      R"({"HeroId":4,"Resources":[]},)"
      R"({"HeroId":5,"Resources":[{"ResourceId":2,"ResourceSubtypeId":0,"Amount":999999}]}])");
  // Names with a space are written with an underscore in formulas: "CRIT DMG" becomes CRIT_DMG.
  // The compound attributes 6 and 7 are those whose formulas read other attributes.
  ProvideTable<DF_HeroAttribute>(
      R"([{"Id":1,"Name":"HP"},{"Id":2,"Name":"ATK Speed"},{"Id":3,"Name":"ATK"},{"Id":4,"Name":"DEF"},)"
      R"({"Id":5,"Name":"CRIT Rate"},{"Id":6,"Name":"CRIT DMG","IsCompound":true},)"
      R"({"Id":7,"Name":"Burst","IsCompound":true}])");
  // For hero 1 at level 2 and star 1, HP is 100 + 25 + 40 = 165 and ATK is 20 + 6 + 2 = 28.
  // Attribute 6 is listed before the ATK it reads, and 6 and 7 name each other, so the order of
  // evaluation matters. Hero 2's formula reads DEF, for which that hero has no row. Heroes 4 and 5
  // have no values here.
  ProvideTable<DF_HeroAttributeValue>(
      R"([{"HeroId":1,"Attributes":[{"AttributeId":6,"AttributeValueFormula":"ATK*1,5+Burst"},)"
      R"({"AttributeId":1,"AttributeValueFormula":"100+12,5*level+40*star"},)"
      R"({"AttributeId":2,"AttributeValueFormula":"0,7+0,1*star"},)"
      R"({"AttributeId":3,"AttributeValueFormula":"20+3*level+2*star"},)"
      R"({"AttributeId":4,"AttributeValueFormula":"5+level/3"},{"AttributeId":5,"AttributeValueFormula":"5"},)"
      R"({"AttributeId":7,"AttributeValueFormula":"CRIT_DMG+HP/100"}]},)"
      R"({"HeroId":2,"Attributes":[{"AttributeId":1,"AttributeValueFormula":"50*level"},)"
      R"({"AttributeId":3,"AttributeValueFormula":"10*level"},{"AttributeId":6,"AttributeValueFormula":"ATK*2+DEF"}]},)"
      R"({"HeroId":3,"Attributes":[{"AttributeId":1,"AttributeValueFormula":"1000"},)"
      R"({"AttributeId":3,"AttributeValueFormula":"1"}]}])");
  // The level bands include both ends and do not overlap: level 10 uses the first, level 11 the
  // second. Several amounts are fractions, such as 2*10 + 0,7 = 20.7 at level 10, so a change in
  // rounding alters the costs. The second band names resource 2 twice, and its last formula gives
  // -0.4, just below zero.
  ProvideTable<DF_HeroLevelUpResource>(
      R"([{"MinLevel":1,"MaxLevel":10,"Resources":[{"ResourceId":2,"AmountByLevelFormula":"100*level"},)"
      R"({"ResourceId":3,"ResourceSubtypeId":2,"AmountByLevelFormula":"2*level+0,7"}]},)"
      R"({"MinLevel":11,"MaxLevel":20,"Resources":[{"ResourceId":2,"AmountByLevelFormula":"200*level"},)"
      R"({"ResourceId":3,"ResourceSubtypeId":2,"AmountByLevelFormula":"3*level-0,4"},)"
      R"({"ResourceId":2,"AmountByLevelFormula":"99,7"},{"ResourceId":3,"AmountByLevelFormula":"-0,4"}]}])");
  // Hero 1 alone has rows. At star 1 the formulas give 0 shards and 0.9 gold, at star 2 they give
  // 10 and 1000.9, and from star 4 the second range applies, with 80 shards and 12000 gold.
  ProvideTable<DF_HeroStarUpResource>(
      R"([{"HeroId":1,"RangeResources":[{"MinStar":1,"MaxStar":3,"Resources":[)"
      R"({"ResourceId":9,"ResourceSubtypeId":1,"AmountByStarFormula":"10*star-10"},)"
      R"({"ResourceId":2,"AmountByStarFormula":"1000*star-1000+0,9"}]},)"
      R"({"MinStar":4,"MaxStar":5,"Resources":[{"ResourceId":9,"ResourceSubtypeId":1,"AmountByStarFormula":"20*star"},)"
      R"({"ResourceId":2,"AmountByStarFormula":"3000*star"}]}]}])");
  // Rows run from star 2 to star 5. Stars 6 and 7, which the higher hero qualities allow, have no
  // row.
  ProvideTable<DF_HeroStarUpPlayerLevel>(
      R"([{"Star":2,"MinPlayerLevel":1},{"Star":3,"MinPlayerLevel":5},{"Star":4,"MinPlayerLevel":10},)"
      R"({"Star":5,"MinPlayerLevel":20}])");
  // The bands overlap: levels 5 to 10 fit both rows, with very different costs, so which row a
  // lookup takes shows in the result. At level 5 the first asks 2500 gold and the second 1.
  ProvideTable<DF_SkillLevelUpResource>(
      R"([{"MinLevel":1,"MaxLevel":10,"Resources":[{"ResourceId":11,"ResourceSubtypeId":1,"AmountByLevelFormula":"level+0,99"},)"
      R"({"ResourceId":2,"AmountByLevelFormula":"500*level"}]},)"
      R"({"MinLevel":5,"MaxLevel":20,"Resources":[{"ResourceId":2,"AmountByLevelFormula":"1"}]}])");
  ProvideTable<DF_SkillAttribute>(R"([{"Id":1,"Name":"Ability Countdown"},{"Id":4,"Name":"Bonus HP","IsPercent":true},)"
                                  R"({"Id":8,"Name":"Bonus ATK","IsPercent":true},{"Id":10,"Name":"Bonus DEF"},)"
                                  R"({"Id":19,"Name":"Duration"},{"Id":21,"Name":"Chance","IsPercent":true}])");
  // The rows are not in id order, and hero 2's skill 10 stands among those of hero 1. Skills 3 and
  // 27 tie on hero, type and unlock level 8, leaving the id or row order to separate them. Skill
  // 1's upgrade formula gives -1 at level 1 and 1 at level 2, so it can fall below the level that
  // unlocks the skill. Heroes 3 and 5 have no skills.
  ProvideTable<DF_Skill>(
      R"([{"Id":1,"HeroId":1,"SkillType":1,"HeroLevelToUnlock":1,"HeroLevelToUpgradeFormula":"2*level-3","MaxLevel":10},)"
      R"({"Id":10,"HeroId":2,"SkillType":1,"HeroLevelToUnlock":1,"HeroLevelToUpgradeFormula":"level","MaxLevel":5},)"
      R"({"Id":2,"HeroId":1,"SkillType":1,"HeroLevelToUnlock":3,"HeroLevelToUpgradeFormula":"level","MaxLevel":10},)"
      R"({"Id":3,"HeroId":1,"SkillType":2,"HeroLevelToUnlock":8,"HeroLevelToUpgradeFormula":"level","MaxLevel":10},)"
      R"({"Id":27,"HeroId":1,"SkillType":2,"HeroLevelToUnlock":8,"HeroLevelToUpgradeFormula":"level","MaxLevel":10},)"
      R"({"Id":6,"HeroId":1,"SkillType":2,"HeroLevelToUnlock":12,"HeroLevelToUpgradeFormula":"level","MaxLevel":10},)"
      R"({"Id":12,"HeroId":2,"SkillType":2,"HeroLevelToUnlock":8,"HeroLevelToUpgradeFormula":"level","MaxLevel":5},)"
      R"({"Id":40,"HeroId":4,"SkillType":1,"HeroLevelToUnlock":1,"HeroLevelToUpgradeFormula":"level","MaxLevel":5}])");
  // The number in a format is the value's place in its skill's list: attribute 19 is second for
  // skill 1 and uses {1}. At level 2 skill 1 gives 10 - 2/4 = 9.5 and 2 + 0.6 = 2.6. Skill 40 has
  // a row with no values.
  ProvideTable<DF_SkillAttributeValue>(
      R"([{"SkillId":1,"AttributeValues":[{"SkillAttributeId":1,"ValueByLevelFormula":"10-level/4","Format":"{0}"},)"
      R"({"SkillAttributeId":19,"ValueByLevelFormula":"2+0,3*level","Format":"{1}"},)"
      R"({"SkillAttributeId":21,"ValueByLevelFormula":"30","Format":""}]},)"
      R"({"SkillId":2,"AttributeValues":[{"SkillAttributeId":1,"ValueByLevelFormula":"8","Format":"{0}"}]},)"
      R"({"SkillId":3,"AttributeValues":[{"SkillAttributeId":8,"ValueByLevelFormula":"10+2*level","Format":"{0}"}]},)"
      R"({"SkillId":27,"AttributeValues":[{"SkillAttributeId":8,"ValueByLevelFormula":"5*level","Format":"{0}"}]},)"
      R"({"SkillId":6,"AttributeValues":[{"SkillAttributeId":10,"ValueByLevelFormula":"4*level","Format":"{0}"}]},)"
      R"({"SkillId":10,"AttributeValues":[{"SkillAttributeId":1,"ValueByLevelFormula":"12","Format":""}]},)"
      R"({"SkillId":12,"AttributeValues":[{"SkillAttributeId":8,"ValueByLevelFormula":"20","Format":"{0}"}]},)"
      R"({"SkillId":40,"AttributeValues":[]}])");
  // In these formulas value is the skill attribute's value and hero_attribute_value the hero's.
  // Skill 3 at level 5 gives 10 + 2*5 = 20, which for an ATK of 100 is a change of 100*20/100 =
  // 20. Skill attributes 1, 19 and 21 have no row and so name no hero attribute to change.
  ProvideTable<DF_SkillAttributeHeroAttributeChange>(
      R"([{"SkillAttributeId":4,"HeroAttributeId":1,"HeroAttributeValueChangeFormula":"hero_attribute_value*value/100"},)"
      R"({"SkillAttributeId":8,"HeroAttributeId":3,"HeroAttributeValueChangeFormula":"hero_attribute_value*value/100"},)"
      R"({"SkillAttributeId":10,"HeroAttributeId":4,"HeroAttributeValueChangeFormula":"value"}])");
}

void ProvideResourceTables() {
  using namespace Palvex::GameData::Data;
  // Kinds 8 and 12 have no row here; the image test takes their pictures from the chest and gear
  // tables instead.
  ProvideTable<DF_Resource>(
      R"([{"Id":1,"Name":"Diamond","Image":"Diamond.png"},{"Id":2,"Name":"Gold","Image":"Gold.png"},)"
      R"({"Id":3,"Name":"XPotion","Image":"XPotion.png"},{"Id":7,"Name":"Key","Image":"Key.png"},)"
      R"({"Id":9,"Name":"Hero Shard","Image":"HeroShard.png"},{"Id":10,"Name":"Scroll","Image":"Scroll.png"},)"
      R"({"Id":11,"Name":"Book","Image":"Book.png"},{"Id":13,"Name":"Gem","Image":"Gem.png"}])");
  ProvideTable<DF_Chest>(R"([{"Id":2,"Name":"Silver Chest","Image":"Chest_2.png","KeysToUnlock":2},)"
                         R"({"Id":3,"Name":"Golden Chest","Image":"Chest_3.png","KeysToUnlock":3}])");
  ProvideTable<DF_Book>(R"([{"Id":1,"Name":"Novice Tome","Image":"Book_1.png"}])");
  ProvideTable<DF_Gem>(R"([{"Id":1,"Name":"Lucky Gem","Image":"Gem_1.png","SuccessRateChange":10}])");
  // The shard id and the hero id are separate: shard 12 belongs to hero 2. Lookups by hero have to
  // go through HeroId, and heroes 3 to 5 have no shard row.
  ProvideTable<DF_HeroShard>(
      R"([{"Id":1,"HeroId":1,"Image":"Shard_1.png"},{"Id":12,"HeroId":2,"Image":"Shard_12.png"}])");
  // Id and slot agree except for the belt, with id 7 in slot 9. Slots 7 and 8 stay empty, which
  // the slot lookup test relies on.
  ProvideTable<DF_GearType>(
      R"([{"Id":1,"Name":"Weapon","Slot":1},{"Id":2,"Name":"Armor","Slot":2},{"Id":3,"Name":"Boots","Slot":3},)"
      R"({"Id":4,"Name":"Ring","Slot":4},{"Id":5,"Name":"Helmet","Slot":5},{"Id":6,"Name":"Gloves","Slot":6},)"
      R"({"Id":7,"Name":"Belt","Slot":9}])");
  // Gears 1 to 7 have a type equal to their id, so gear 11, a second weapon, is the row that tells
  // a lookup by type from one by id. Gear 7 has type 7, which has no place in the sorted order of
  // owned gears, so storing one throws.
  ProvideTable<DF_Gear>(
      R"([{"Id":1,"Name":"Sword","Image":"Sword.png","Type":1},{"Id":2,"Name":"Plate","Type":2},)"
      R"({"Id":3,"Name":"Boots","Type":3},{"Id":4,"Name":"Ring","Type":4},{"Id":5,"Name":"Helm","Type":5},)"
      R"({"Id":6,"Name":"Gloves","Type":6},{"Id":7,"Name":"Belt","Type":7},{"Id":11,"Name":"Great Sword","Type":1}])");
  ProvideTable<DF_GearQuality>(
      R"([{"Id":1,"MaxLevel":20,"MultiplyFactor":1},{"Id":2,"MaxLevel":30,"MultiplyFactor":1.25},)"
      R"({"Id":3,"MaxLevel":40,"MultiplyFactor":1.6},{"Id":4,"MaxLevel":50,"MultiplyFactor":2},)"
      R"({"Id":5,"MaxLevel":60,"MultiplyFactor":2.5}])");
  ProvideTable<DF_GearAttribute>(
      R"([{"Id":1,"Name":"HP"},{"Id":3,"Name":"ATK"},{"Id":4,"Name":"DEF"},{"Id":5,"Name":"CRIT Rate"},)"
      R"({"Id":8,"Name":"ATK %","IsPercent":true}])");
  // Gear 1 lists its values out of quality order, at 4, 1 and 3, so the first row is not the first
  // to unlock. At quality 3 the rows for ATK and CRIT Rate are within reach and the percent row is
  // not. Its ATK at level 5 is 10 + 2*5 = 20.
  ProvideTable<DF_GearAttributeValue>(
      R"([{"GearId":1,"AttributeValues":[{"UnlockGearQualityId":4,"GearAttributeId":8,"ValueByLevelFormula":"2+level/10"},)"
      R"({"UnlockGearQualityId":1,"GearAttributeId":3,"ValueByLevelFormula":"10+2*level"},)"
      R"({"UnlockGearQualityId":3,"GearAttributeId":5,"ValueByLevelFormula":"1,5"}]},)"
      R"({"GearId":2,"AttributeValues":[{"UnlockGearQualityId":1,"GearAttributeId":1,"ValueByLevelFormula":"30*level"}]},)"
      R"({"GearId":3,"AttributeValues":[{"UnlockGearQualityId":1,"GearAttributeId":4,"ValueByLevelFormula":"3"}]},)"
      R"({"GearId":4,"AttributeValues":[{"UnlockGearQualityId":1,"GearAttributeId":8,"ValueByLevelFormula":"5"}]},)"
      R"({"GearId":5,"AttributeValues":[]},{"GearId":6,"AttributeValues":[]},{"GearId":7,"AttributeValues":[]},)"
      R"({"GearId":11,"AttributeValues":[]}])");
  // Three bands that meet without overlap, ending at level 30, though gears of quality 3 and up
  // may go higher. Level 10 costs 900.99 gold and 3.25 of resource 10, so rounding matters.
  // 16777217 is 2^24 + 1, which single precision cannot hold and would turn into 16777216.
  ProvideTable<DF_GearLevelUpResource>(
      R"([{"MinLevel":1,"MaxLevel":9,"Resources":[{"ResourceId":2,"AmountByLevelFormula":"40*level"},)"
      R"({"ResourceId":10,"AmountByLevelFormula":"1+level/10"}]},)"
      R"({"MinLevel":10,"MaxLevel":20,"Resources":[{"ResourceId":2,"AmountByLevelFormula":"90*level+0,99"},)"
      R"({"ResourceId":10,"AmountByLevelFormula":"2+level/8"}]},)"
      R"({"MinLevel":21,"MaxLevel":30,"Resources":[{"ResourceId":2,"AmountByLevelFormula":"16777217,5"}]}])");
  // Rows exist for qualities 2, 3 and 4, and not for 1 and 5. Quality 2 costs 500 + 50*10 = 1000
  // gold at level 10, while the other formulas do not depend on the level.
  ProvideTable<DF_GearCombineResource>(
      R"([{"GearQualityId":2,"Resources":[{"ResourceId":2,"AmountByLevelFormula":"500+50*level"}]},)"
      R"({"GearQualityId":3,"Resources":[{"ResourceId":2,"AmountByLevelFormula":"299,99"}]},)"
      R"({"GearQualityId":4,"Resources":[{"ResourceId":2,"AmountByLevelFormula":"16777217,5"},)"
      R"({"ResourceId":10,"AmountByLevelFormula":"-0,5"}]}])");
  // A flat gear attribute passes its value on as it is, while attribute 8 takes a percentage of
  // the hero's ATK: 5 on an ATK of 200 gives 10. Attribute 4 points to hero attribute 0, which the
  // hero attribute table does not contain.
  ProvideTable<DF_GearAttributeHeroAttributeChange>(
      R"([{"GearAttributeId":1,"HeroAttributeId":1,"HeroAttributeValueChangeFormula":"value"},)"
      R"({"GearAttributeId":3,"HeroAttributeId":3,"HeroAttributeValueChangeFormula":"value"},)"
      R"({"GearAttributeId":4,"HeroAttributeId":0,"HeroAttributeValueChangeFormula":"value"},)"
      R"({"GearAttributeId":5,"HeroAttributeId":5,"HeroAttributeValueChangeFormula":"value"},)"
      R"({"GearAttributeId":8,"HeroAttributeId":3,"HeroAttributeValueChangeFormula":"hero_attribute_value*value/100"}])");
}

void ProvideConfigTables() {
  using namespace Palvex::GameData::Data;
  // MaxPlayerLevel appears twice, with 30 first and 99 later, and once more in lower case, so both
  // the choice among duplicates and the treatment of case affect what is read. The other values
  // probe number parsing: spaces around -42, a trailing letter, one above the largest 32-bit
  // integer, and exactly the smallest.
  ProvideTable<DF_SystemConfig>(
      R"([{"Name":"MaxPlayerLevel","Value":"30"},)"
      R"({"Name":"HeroPowerFormula","Value":"HP*0,1+ATK*2+DEF+CRIT_DMG*0,5+ATK_Speed*10+Skill_Level*10"},)"
      R"({"Name":"MaxPlayerLevel","Value":"99"},{"Name":"maxplayerlevel","Value":"1"},)"
      R"({"Name":"Padded","Value":" -42 "},{"Name":"Bad","Value":"12a"},{"Name":"Empty","Value":""},)"
      R"({"Name":"Huge","Value":"2147483648"},{"Name":"Low","Value":"-2147483648"}])");
  // Id 3 appears twice, with unlock levels 10 and 1, so a player of level 5 has the feature under
  // one row and lacks it under the other.
  ProvideTable<DF_FeatureUnlock>(
      R"([{"Id":3,"Feature":"Arena","LevelToUnlock":10},{"Id":4,"Feature":"Market","LevelToUnlock":5},)"
      R"({"Id":3,"Feature":"Arena again","LevelToUnlock":1}])");
  // Level 1 has no row, and levels 5 to 10 fit two, at level 5 giving 499.9 or 7. Levels 21 to 25
  // give -0.5, and level 26 gives 16777217, so rounding, negative results and precision all come
  // into play.
  ProvideTable<DF_PlayerLevelUpExp>(R"([{"MinLevel":2,"MaxLevel":10,"AmountByLevelFormula":"100*level-0,1"},)"
                                    R"({"MinLevel":5,"MaxLevel":20,"AmountByLevelFormula":"7"},)"
                                    R"({"MinLevel":21,"MaxLevel":25,"AmountByLevelFormula":"-0,5"},)"
                                    R"({"MinLevel":26,"MaxLevel":30,"AmountByLevelFormula":"16777217+level-26"}])");
}

void RulesTest::SetUp() {
  GameDataTest::SetUp();
  // The empty tables go first, so that the tables filled by the next three calls are provided last
  // and end up with their rows.
  ProvideEmptyTables();
  ProvideHeroTables();
  ProvideResourceTables();
  ProvideConfigTables();
}

void RulesTest::TearDown() {
  // The shared data manager is reset while the base fixture is still up, in reverse of the set-up,
  // so that its instance does not carry one test's rows into the next.
  Palvex::GameData::LocalDataManager::ResetInstanceForTesting();
  GameDataTest::TearDown();
}

void RulesTest::LoadTables() {
  auto& root = Root();
  // The four loads are started together and awaited as one, so no manager may count on another
  // having finished first. Tables have to be provided before this point.
  harness_.Await(engine::WhenAll({root.SystemConfigMng.LoadDatabaseData(), root.PlayerManager.LoadDatabaseData(),
                                  root.HeroMng.LoadDatabaseData(), root.ResourceMng.LoadDatabaseData()}));
}

void LoadedRulesTest::SetUp() {
  // The tables must be in place before LoadTables reads them. A test that needs different rows
  // from the start should derive from RulesTest and load them itself.
  RulesTest::SetUp();
  LoadTables();
}

}  // namespace gamedata_test
